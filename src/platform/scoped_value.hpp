// A module setting changed for the time of one drawing and put back when the scope ends,
// so that no way out of the drawing forgets it:
//
//     ScopedValue keep(text::SenFona, true);
//     ScopedValue area(text::text_area); // kept as it is now, then changed field by field
#pragma once

namespace platform {

template <typename T> class ScopedValue {
  public:
    explicit ScopedValue(T& setting) : setting_(setting), kept_(setting) {}
    ScopedValue(T& setting, const T& value) : setting_(setting), kept_(setting) { setting = value; }
    ~ScopedValue() { setting_ = kept_; }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

  private:
    T& setting_;
    T kept_;
};

} // namespace platform
