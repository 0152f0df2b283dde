#include "text/catalogue.hpp"

namespace text {

const char* tr(const char* russian) {
    return russian;
}

} // namespace text
