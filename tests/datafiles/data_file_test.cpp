// The student data file: its name, its bytes, a round trip through it, the files it refuses
// (and that a refused file leaves the task's data alone), mutated files, and saves that fail.
#include "datafiles/data_file.hpp"
#include "datafiles/file_names.hpp"
#include "formula/evaluator.hpp"
#include "manipulator/control_program.hpp"
#include "platform/cp866.hpp"
#include "support/child_process.hpp"
#include "support/data_files.hpp"
#include "support/task_screens.hpp"

#include <bit>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace test_support;
using datafiles::data_file_name;

namespace {

// ---- names ----

struct NameCase {
    // The tests turn a missing name into "" with value_or, so a case expecting no name and one
    // expecting a real file share this one field.
    std::string typed, file; // file "" when there is no name
};

// Only a dot after the last slash starts an extension: "work.v2/ivanov" keeps the folder's dot and
// gains ".dat", while "a.b.c" loses just its "c". When nothing stands before that dot, as in
// ".txt" or "work/.txt", there is no name at all. In ".." the last dot is the one replaced, which
// leaves "." plus ".dat", hence "..dat".
TEST(DataFileName, LastExtensionReplacedByDat) {
    const std::vector<NameCase> cases = {
        {"ivanov", "ivanov.dat"},
        {"ivanov.txt", "ivanov.dat"},
        {"ivanov.dat", "ivanov.dat"},
        {"ivanov.long", "ivanov.dat"},
        {"a.b.c", "a.b.dat"},
        {"name.", "name.dat"},
        {"work.v2/ivanov", "work.v2/ivanov.dat"},
        {"work.v2/ivanov.txt", "work.v2/ivanov.dat"},
        {"", ""},
        {".txt", ""},
        {"work/", ""},
        {"work/.txt", ""},
        // names that leave the current folder
        {"/tmp/ivanov", ""},
        {"../ivanov", ""},
        {"work/../../ivanov", ""},
        {"..", "..dat"}, // a name in the current folder, however odd
    };
    for (const NameCase& c : cases) {
        const auto name = data_file_name(c.typed);
        EXPECT_EQ(name.value_or(""), c.file) << c.typed;
    }
}

// The name stays in CP866, the encoding it was typed in, and is turned into UTF-8 by
// host_file_name for the file system. Code that touches the disk has to use the second form, code
// that shows the name the first.
TEST(DataFileName, CyrillicNameIsOpenedUnderItsUtf8Form) {
    const std::string typed = platform::utf8_to_cp866("иванов");
    const auto name = data_file_name(typed);
    // ASSERT and not EXPECT, because the lines below dereference the optional, which is undefined
    // when it is empty.
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, platform::utf8_to_cp866("иванов.dat"));
    EXPECT_EQ(datafiles::host_file_name(*name), "иванов.dat");
}

// ---- the file ----

class DataFile : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so the folder is fresh by itself, but the
    // parameters and formula slots are globals that outlive a test and have to be put back here.
    void SetUp() override { start_task_screens(false); } // variant 7, defaults, empty slots
    InFreshFolder folder{"data_file"};
};

// The header, variant 7, the defaults with r1 = 1.2 and four empty slots.
std::vector<uint8_t> expected_empty_file() {
    // A save matches these bytes only if the test has set params.r1 to 1.2 and left the four slots
    // empty.
    FileSpec spec;
    spec.values = default_values();
    spec.values[0] = 1.2;
    return build_file(spec);
}

TEST_F(DataFile, LayoutOfFourEmptySlots) {
    manipulator::params.r1 = 1.2;
    const auto w = datafiles::write_data_file(7, "ivanov");
    EXPECT_TRUE(w.written);
    EXPECT_FALSE(w.exists);
    EXPECT_EQ(w.file_name, "ivanov.dat");
    const auto bytes = file_bytes("ivanov.dat");
    // 24 bytes of header, 2 of variant, 14 values of 8 bytes (26 to 137), the sample step (138 to
    // 145), four empty slots of 2 bytes each (146 to 153) and 6 of trailer: 24 + 2 + 112 + 8 + 8 +
    // 6 = 160.
    ASSERT_EQ(bytes.size(), 160u);
    EXPECT_EQ(bytes, expected_empty_file());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 24),
              std::string("Datumaro por robot3.c: ") + '\0');
    // The variant is a 16-bit number with its low byte first, so 7 is stored as 07 00.
    EXPECT_EQ(bytes[24], 7);
    EXPECT_EQ(bytes[25], 0);
    const std::vector<uint8_t> r1(bytes.begin() + 26, bytes.begin() + 34);
    EXPECT_EQ(r1, (std::vector<uint8_t>{0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xF3, 0x3F}));
    uint64_t step = 0;
    // Rebuilds the double from its low-byte-first form: the loop starts at byte 145, which ends up
    // on top, and finishes with byte 138 at the bottom. The result does not depend on the byte
    // order of the machine running the test.
    for (int i = 7; i >= 0; --i) step = (step << 8) | bytes[static_cast<size_t>(138 + i)];
    EXPECT_EQ(std::bit_cast<double>(step), 0.01134);
    // An empty slot is nothing but its flag, the 16-bit number 1. No counts, code or text follow
    // it, which is why the next slot begins two bytes later.
    for (size_t at : {146u, 148u, 150u, 152u}) {
        EXPECT_EQ(bytes[at], 1) << at;
        EXPECT_EQ(bytes[at + 1], 0) << at;
    }
    // The closing zero byte belongs to the trailer, so a file that lacks only its last byte is
    // incomplete; EveryPrefixIsRefused relies on that.
    EXPECT_EQ(std::string(bytes.end() - 6, bytes.end()), std::string("\nfino") + '\0');
}

// Entry s - 1 goes into slot s, and each formula assigns to a different quantity. Between them
// they cover a formula without constants and ones with one or two, so the round trip meets
// constant lists of different lengths.
const char* const FORMULAS[4] = {
    "#w#<1z#==(v#<Mx#=cos#f#<2#=+v#<My#=sin#f#<2#=)/2r#<1#=sin(#f#<2#=-#f#<1#=)",
    "#w#<2z#==-#w#<1z#=r#<1#=/r#<2#=", // no constants
    "#w#<3z#==0.5#w#<2z#=+1.25",
    "v#<Cx#==r#<3#=#w#<3z#=+3",
};

// Values are compared as bit patterns because == on doubles would take 0.0 and -0.0 for equal and
// a NaN for different from itself. The result has 15 entries: fields 1 to 14, then the sample
// step, which is fetched separately.
std::vector<uint64_t> bits_of_params() {
    std::vector<uint64_t> bits;
    for (int n = 1; n <= 14; ++n)
        bits.push_back(std::bit_cast<uint64_t>(manipulator::param_field(n)));
    bits.push_back(std::bit_cast<uint64_t>(manipulator::params.sample_step));
    return bits;
}

// A value copy of one formula slot. The live slot holds its text and code through pointers, so
// comparing slots directly would compare addresses; here the defaulted == compares contents, with
// the constants as bits.
struct SlotCopy {
    bool empty;
    std::string text;
    std::vector<int16_t> code;
    int value_count;
    std::vector<uint64_t> constants;
    bool operator==(const SlotCopy&) const = default;
};
std::vector<SlotCopy> copy_of_slots() {
    std::vector<SlotCopy> slots;
    for (const auto& f : manipulator::control_formulas) {
        // The text must point to a string even in an empty slot, since std::string is built from
        // it unconditionally. The code may be null, and then the copy keeps an empty list.
        SlotCopy c{f.empty, f.text.get(), {}, f.value_count, {}};
        if (f.code) c.code.assign(f.code.get(), f.code.get() + f.code_length);
        for (double v : f.constants) c.constants.push_back(std::bit_cast<uint64_t>(v));
        slots.push_back(c);
    }
    return slots;
}

// Saves a state that differs from the defaults, wipes it, loads it back and compares bits. Typing
// "ivanov.txt" for the save and "ivanov" for the load also shows that both lead to the same file.
TEST_F(DataFile, RoundTripKeepsEveryBit) {
    for (int s = 1; s <= 4; ++s) ASSERT_TRUE(fill_formula_slot(s, FORMULAS[s - 1])) << s;
    // Without constants the count is 14, the slots 0 to 13 that every formula has; constants are
    // numbered from 14 on.
    EXPECT_EQ(manipulator::control_formulas[1].value_count, 14);
    manipulator::params.r1 = 1.2;
    manipulator::params.x_D0 = 7.25; // the range of D lets it pass the form's bounds
    manipulator::params.tau = 2;
    manipulator::params.sample_step = 0.02;
    const auto params = bits_of_params();
    const auto slots = copy_of_slots();
    ASSERT_TRUE(datafiles::write_data_file(7, "ivanov.txt").written);

    manipulator::init_control_formulas();
    manipulator::reset_manipulator_params();
    // Guards the test itself: if the reset had left the parameters unchanged, the comparison after
    // the load would hold even if nothing had been read.
    ASSERT_NE(bits_of_params(), params);
    const auto r = datafiles::read_data_file("ivanov");
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.file_name, "ivanov.dat");
    EXPECT_EQ(bits_of_params(), params);
    EXPECT_EQ(copy_of_slots(), slots);

    // Saving the loaded state again must give the same bytes, which catches a difference that the
    // copies above do not record.
    ASSERT_TRUE(datafiles::write_data_file(7, "again").written);
    EXPECT_EQ(file_bytes("again.dat"), file_bytes("ivanov.dat"));
}

// A sound file: formula 1 with one constant, formula 2 without, slots 3 and 4 empty.
FileSpec sound_spec() {
    FileSpec spec;
    spec.values = default_values();
    spec.values[0] = 1.2;
    // The code is the target slot, then the right side in postfix order, then -1. For r1 + 2 that
    // is target 10, operand 2 (r1), operand 14 (the first constant, 2.0), -2 to add them and -1 to
    // end.
    spec.blocks[0] = formula_block("#w#<1z#==r#<1#=+2", {10, 2, 14, -2, -1}, {2.0});
    // Here -6 is the sign change, which takes one value: target 11, operand 10, -6, -1. Many of
    // the corruptions below replace a single word of these two codes.
    spec.blocks[1] = formula_block("#w#<2z#==-#w#<1z#=", {11, 10, -6, -1}, {});
    return spec;
}

TEST_F(DataFile, HandBuiltFileLoads) {
    write_bytes("hand.dat", build_file(sound_spec()));
    const auto r = datafiles::read_data_file("hand.txt");
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(manipulator::params.r1, 1.2);
    EXPECT_EQ(manipulator::params.tau, 1.134);
    const auto& f1 = manipulator::control_formulas[0];
    EXPECT_FALSE(f1.empty);
    EXPECT_STREQ(f1.text.get(), "#w#<1z#==r#<1#=+2");
    ASSERT_EQ(f1.code_length, 5);
    EXPECT_EQ(std::vector<int16_t>(f1.code.get(), f1.code.get() + 5),
              (std::vector<int16_t>{10, 2, 14, -2, -1}));
    // 14 fixed slots plus one constant make 15, so the highest operand this formula may read is
    // 14.
    EXPECT_EQ(f1.value_count, 15);
    EXPECT_EQ(f1.constants, std::vector<double>{2.0});
    EXPECT_EQ(manipulator::control_formulas[1].value_count, 14);
    EXPECT_TRUE(manipulator::control_formulas[1].constants.empty());
    EXPECT_TRUE(manipulator::control_formulas[2].empty);
    EXPECT_TRUE(manipulator::control_formulas[3].empty);
}

// One way to spoil a file. The change is applied to a new sound_spec() each time, so cases do not
// build on each other and can be reordered.
struct Corruption {
    const char* what;
    std::function<void(FileSpec&)> change;
    int status; // -1: the file loads
};

// Replaces a block's code and keeps the word count in step with it, so that a refusal comes from
// the code's content and not from a count that disagrees. The slot is counted from 0 here, unlike
// in fill_formula_slot.
void set_code(FileSpec& f, int slot, std::vector<int16_t> code) {
    // The size has to be taken before the next line moves the vector away.
    f.blocks[static_cast<size_t>(slot)].words = static_cast<int16_t>(code.size());
    f.blocks[static_cast<size_t>(slot)].code = std::move(code);
}

// STATUS_NOT_YOURS belongs to a wrong header or variant alone; whatever is wrong after those two
// is STATUS_DAMAGED. The entries with -1 mark the edges of what is still accepted, so tightening a
// check by accident fails here too.
const std::vector<Corruption> CORRUPTIONS = {
    {"a changed header byte", [](FileSpec& f) { f.header[3] = 'U'; }, datafiles::STATUS_NOT_YOURS},
    {"variant 8", [](FileSpec& f) { f.variant = 8; }, datafiles::STATUS_NOT_YOURS},
    {"N 501", [](FileSpec& f) { f.blocks[0].words = 501; }, datafiles::STATUS_DAMAGED},
    {"N 365", [](FileSpec& f) { f.blocks[0].words = 365; }, datafiles::STATUS_DAMAGED},
    {"N 0x7FFF", [](FileSpec& f) { f.blocks[0].words = 0x7FFF; }, datafiles::STATUS_DAMAGED},
    {"N -1", [](FileSpec& f) { f.blocks[0].words = -1; }, datafiles::STATUS_DAMAGED},
    {"N 2",
     [](FileSpec& f) {
         // A target followed at once by the end: there is no value to assign.
         set_code(f, 1, {11, -1});
     },
     datafiles::STATUS_DAMAGED},
    {"L -1", [](FileSpec& f) { f.blocks[0].length = -1; }, datafiles::STATUS_DAMAGED},
    {"L 501",
     [](FileSpec& f) {
         // The text really is made 501 bytes long, so the length agrees with the bytes that follow
         // and is refused for its size.
         f.blocks[0].length = 501;
         f.blocks[0].text.resize(501, 'x');
     },
     datafiles::STATUS_DAMAGED},
    {"V 13", [](FileSpec& f) { f.blocks[1].value_count = 13; }, datafiles::STATUS_DAMAGED},
    {"V 365", [](FileSpec& f) { f.blocks[1].value_count = 365; }, datafiles::STATUS_DAMAGED},
    {"V 14 with code reading slot 14",
     [](FileSpec& f) {
         // Block 1 has no constants and a count of 14, so its last readable slot is 13; 14 is the
         // first one past it.
         set_code(f, 1, {11, 14, -1});
     },
     datafiles::STATUS_DAMAGED},
    {"an operand at V",
     [](FileSpec& f) {
         // Block 0 has a count of 15, so operand 14 is its constant and 15 lies one past the end.
         set_code(f, 0, {10, 2, 15, -2, -1});
     },
     datafiles::STATUS_DAMAGED},
    {"operator -22",
     [](FileSpec& f) {
         set_code(f, 1, {11, 10, -22, -1});
     },
     datafiles::STATUS_DAMAGED},
    {"operator -32768",
     [](FileSpec& f) {
         // The lowest 16-bit value, whose negation does not fit in 16 bits: a range check that
         // first negates the operator in that type would go wrong on it.
         set_code(f, 1, {11, 10, -32768, -1});
     },
     datafiles::STATUS_DAMAGED},
    {"no final -1",
     [](FileSpec& f) {
         // The count is still 4 and both sign changes have their value, so the missing end mark is
         // all that is wrong.
         set_code(f, 1, {11, 10, -6, -6});
     },
     datafiles::STATUS_DAMAGED},
    {"a -1 inside",
     [](FileSpec& f) {
         // The first -1 comes where the formula could properly end, with one value computed. What
         // is refused is that words follow it.
         set_code(f, 0, {10, 2, -1, 14, -1});
     },
     datafiles::STATUS_DAMAGED},
    {"a -2 after the target alone",
     [](FileSpec& f) {
         // The addition needs two values, but only operand 2 has been put down when it comes.
         set_code(f, 0, {10, 2, -2, 14, -1});
     },
     datafiles::STATUS_DAMAGED},
    {"one value too many at the -1",
     [](FileSpec& f) {
         // Operands 2 and 14 are both put down and no operator joins them, so two values are left
         // where the assignment takes one.
         set_code(f, 0, {10, 2, 14, -1});
     },
     datafiles::STATUS_DAMAGED},
    {"target 2",
     [](FileSpec& f) {
         // Slot 2 may be read, as the first sound formula does, but a formula may not assign to
         // it.
         set_code(f, 1, {2, 10, -6, -1});
     },
     datafiles::STATUS_DAMAGED},
    {"the text's zero byte missing", [](FileSpec& f) { f.blocks[0].text_nul = false; },
     datafiles::STATUS_DAMAGED},
    {"a zero byte inside the text", [](FileSpec& f) { f.blocks[0].text[3] = '\0'; },
     datafiles::STATUS_DAMAGED},
    {"r1 5.0", [](FileSpec& f) { f.values[0] = 5.0; }, datafiles::STATUS_DAMAGED},
    {"tau NaN", [](FileSpec& f) { f.values[13] = std::nan(""); }, datafiles::STATUS_DAMAGED},
    {"x_D0 infinite", [](FileSpec& f) { f.values[8] = INFINITY; }, datafiles::STATUS_DAMAGED},
    {"another trailer", [](FileSpec& f) { f.trailer[1] = 'F'; }, datafiles::STATUS_DAMAGED},
    // x_D0 and y_D0: the form allows -5 .. 5, and a range opened there reaches 4 further,
    // so -9 .. 9 is the widest a student can have typed.
    {"x_D0 9", [](FileSpec& f) { f.values[8] = 9.0; }, -1},
    {"y_D0 -9", [](FileSpec& f) { f.values[9] = -9.0; }, -1},
    {"x_D0 9.001", [](FileSpec& f) { f.values[8] = 9.001; }, datafiles::STATUS_DAMAGED},
    {"y_D0 -9.001", [](FileSpec& f) { f.values[9] = -9.001; }, datafiles::STATUS_DAMAGED},
    {"x_D0 1e308", [](FileSpec& f) { f.values[8] = 1e308; }, datafiles::STATUS_DAMAGED},
    {"y_D0 -1e308", [](FileSpec& f) { f.values[9] = -1e308; }, datafiles::STATUS_DAMAGED},
    {"an empty flag 2", [](FileSpec& f) { f.blocks[2].empty = 2; }, -1},
    {"95 bytes of 1A after the trailer", [](FileSpec& f) { f.trailer += std::string(95, '\x1A'); },
     -1},
};

// The state before has a formula in slot 3 and its own delta, neither of which is in the sound
// file. A loader that installed part of a file before finding the fault would therefore change the
// encoded state and be caught.
TEST_F(DataFile, RefusedFilesLeaveTheDataAsTheyWere) {
    ASSERT_TRUE(fill_formula_slot(3, "#w#<3z#==4.5"));
    manipulator::params.delta = 0.05;
    const auto before = datafiles::encode_task_data(datafiles::current_task_data(7));
    for (const Corruption& c : CORRUPTIONS) {
        FileSpec spec = sound_spec();
        c.change(spec);
        write_bytes("case.dat", build_file(spec));
        const auto r = datafiles::read_data_file("case");
        const auto after = datafiles::encode_task_data(datafiles::current_task_data(7));
        if (c.status < 0) {
            EXPECT_TRUE(r.loaded) << c.what;
            EXPECT_EQ(manipulator::params.r1, 1.2) << c.what;
            datafiles::TaskData d;
            int status = 0;
            // A case that loads has replaced the task's data, so the old state is decoded and
            // installed again; without this the next refused case would be compared with the wrong
            // state.
            ASSERT_TRUE(datafiles::decode_task_data(before, 7, d, status));
            datafiles::install_task_data(d); // back to the state before
        } else {
            EXPECT_FALSE(r.loaded) << c.what;
            EXPECT_EQ(r.status, c.status) << c.what;
            EXPECT_EQ(after, before) << c.what;
        }
    }
}

// Cuts the sound file at each length from 0 to one byte short of whole. The decoder must notice
// the end wherever it falls, inside a number, a code or a text. The first 26 bytes are the header
// and the variant, which sets where the status changes.
TEST_F(DataFile, EveryPrefixIsRefused) {
    const auto sound = build_file(sound_spec());
    const auto before = datafiles::encode_task_data(datafiles::current_task_data(7));
    for (size_t n = 0; n < sound.size(); ++n) {
        datafiles::TaskData d;
        int status = -1;
        EXPECT_FALSE(datafiles::decode_task_data({sound.data(), n}, 7, d, status)) << n;
        // Without the variant number there is nothing to say the file is ours.
        EXPECT_EQ(status, n < 26 ? datafiles::STATUS_NOT_YOURS : datafiles::STATUS_DAMAGED) << n;
    }
    // The same once more through a real file, which lacks only the trailer's zero byte.
    write_bytes("short.dat", {sound.begin(), sound.end() - 1});
    EXPECT_EQ(datafiles::read_data_file("short").status, datafiles::STATUS_DAMAGED);
    EXPECT_EQ(datafiles::encode_task_data(datafiles::current_task_data(7)), before);
}

TEST_F(DataFile, MissingFileAndFolderCannotBeOpened) {
    EXPECT_EQ(datafiles::read_data_file("nobody").status, datafiles::STATUS_NOT_OPENED);
    EXPECT_EQ(datafiles::read_data_file("").status, datafiles::STATUS_NOT_OPENED);
    // Linux lets a folder be opened for reading, so a successful open alone does not show that
    // there is a file to read.
    std::filesystem::create_directory("folder.dat");
    EXPECT_EQ(datafiles::read_data_file("folder").status, datafiles::STATUS_NOT_OPENED);
    EXPECT_FALSE(datafiles::read_data_file("folder").loaded);
}

// Nothing but a regular file is read, and the answer comes at once: a FIFO without a
// writer would otherwise keep the open (and then the read) waiting for good.
TEST_F(DataFile, FifoIsNotOpenedAndDoesNotWait) {
    ASSERT_EQ(::mkfifo("pipe.dat", 0600), 0);
    // Runs in a child so that a call that hangs costs one second and a failed test and does not
    // stop the whole run.
    const int code = run_in_child_within(std::chrono::seconds(1), [] {
        const auto r = datafiles::read_data_file("pipe");
        return !r.loaded && r.status == datafiles::STATUS_NOT_OPENED ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "-1: still waiting after a second; 1: not the status 'cannot open'";
    // A symbolic link to a regular file is read as the file.
    write_bytes("real.dat", build_file(sound_spec()));
    // The check for a regular file has to look at what the link points to, not at the link itself.
    std::filesystem::create_symlink("real.dat", "link.dat");
    EXPECT_TRUE(datafiles::read_data_file("link").loaded);
}

// The fuzz target's seeds are whole files of variant 7: one with its four slots empty,
// one with four formulas, so that mutations start inside the formula blocks.
TEST_F(DataFile, FuzzSeedsLoad) {
    const std::filesystem::path seeds = std::string(TAVRO_TEST_DATA) + "/../fuzz/corpus/data_file";
    int formulas = 0;
    for (const char* name : {"variant7.dat", "variant7_four_formulas.dat"}) {
        // The seeds are copied in because names that leave the current folder are refused. Both go
        // to the same seed.dat, hence the permission to overwrite.
        std::filesystem::copy_file(seeds / name, "seed.dat",
                                   std::filesystem::copy_options::overwrite_existing);
        const auto r = datafiles::read_data_file("seed");
        EXPECT_TRUE(r.loaded) << name << " status " << r.status;
        // Adds up over both files: 0 from the first and 4 from the second. The sum also shows that
        // the second load fills all four slots.
        for (const auto& f : manipulator::control_formulas) formulas += !f.empty;
    }
    EXPECT_EQ(formulas, 4);
}

// Whatever the bytes, check_data_file must have nothing to report, which it says with an empty
// string. First come changes of single bytes at each position, then random combinations of edits.
TEST_F(DataFile, MutatedFilesLoadOnlyWhenSound) {
    for (int s = 1; s <= 4; ++s) ASSERT_TRUE(fill_formula_slot(s, FORMULAS[s - 1]));
    const auto sound = datafiles::encode_task_data(datafiles::current_task_data(7));
    const auto before = sound;
    for (size_t i = 0; i < sound.size(); ++i)
        for (uint8_t flip : {uint8_t{0xFF}, uint8_t{0x01}, uint8_t{0x80}}) {
            auto bytes = sound;
            // FF inverts the whole byte, 01 shifts a number by one, and 80 flips the top bit,
            // which in the high byte of a number is its sign.
            bytes[i] ^= flip;
            EXPECT_EQ(check_data_file(bytes, before), "") << i;
        }
    // The fixed seed gives the same sequence on each run, so the round number printed by a failure
    // is enough to reproduce it.
    std::mt19937 random(17);
    for (int round = 0; round < 3000; ++round) {
        auto bytes = sound;
        const int changes = 1 + static_cast<int>(random() % 8);
        for (int c = 0; c < changes; ++c) {
            const size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0:
                bytes[at] = static_cast<uint8_t>(random());
                break;
            case 1:
                // The position is below the size, so this always shortens the file, down to
                // nothing when the position is 0.
                bytes.resize(at);
                break;
            case 2:
                // An inserted byte moves everything after it, so later fields are read from the
                // wrong offsets.
                bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(random()));
                break;
            default:
                bytes[at] = static_cast<uint8_t>(bytes[at] + (random() % 2 ? 1 : -1));
                break;
            }
            // The next change would take a random number modulo the size, which is a division by
            // zero for an empty file.
            if (bytes.empty()) break;
        }
        EXPECT_EQ(check_data_file(bytes, before), "") << round;
    }
    EXPECT_EQ(datafiles::encode_task_data(datafiles::current_task_data(7)), before);
}

// ---- saving ----

TEST_F(DataFile, ExistingEntryIsNotReplacedUnasked) {
    // Three bytes that no save would produce, so an overwritten file cannot be mistaken for the
    // old one.
    write_bytes("ivanov.dat", {1, 2, 3});
    auto w = datafiles::write_data_file(7, "ivanov");
    EXPECT_TRUE(w.exists);
    EXPECT_FALSE(w.written);
    EXPECT_EQ(file_bytes("ivanov.dat"), (std::vector<uint8_t>{1, 2, 3}));
    // The link's target does not exist, so a test that follows links would report the name as
    // free.
    std::filesystem::create_symlink("nowhere", "link.dat"); // an entry, though nothing to read
    EXPECT_TRUE(datafiles::write_data_file(7, "link").exists);

    w = datafiles::write_data_file(7, "ivanov", true);
    EXPECT_TRUE(w.written);
    EXPECT_EQ(file_bytes("ivanov.dat").size(), 160u);
}

// The folder holds exactly these names.
void expect_entries(const std::filesystem::path& dir, std::set<std::string> names) {
    std::set<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        found.insert(e.path().filename().string());
    EXPECT_EQ(found, names);
}

// Replacing is allowed here, so the refusal comes from the failing write and not from the question
// about an existing entry; that is why exists is false although the folder is there.
TEST_F(DataFile, SaveOverAFolderFailsAndLeavesNoTemporaryFile) {
    std::filesystem::create_directory("box.dat");
    const auto w = datafiles::write_data_file(7, "box", true);
    EXPECT_FALSE(w.written);
    EXPECT_FALSE(w.exists);
    EXPECT_TRUE(std::filesystem::is_directory("box.dat"));
    expect_entries(folder.dir(), {"box.dat"});
    EXPECT_FALSE(datafiles::write_data_file(7, "no/such/folder/x").written);
    // This path leaves the current folder, so it gives no file name and nothing is written.
    EXPECT_FALSE(datafiles::write_data_file(7, "../outside").written);
    expect_entries(folder.dir(), {"box.dat"});
}

TEST_F(DataFile, FullDeviceIsAFailedWrite) {
    std::FILE* f = std::fopen("/dev/full", "wb");
    ASSERT_NE(f, nullptr);
    const auto bytes = datafiles::encode_task_data(datafiles::current_task_data(7));
    // Opening /dev/full works and each write to it fails for lack of space. The few bytes fit in
    // the stream's buffer, so the failure appears only when they are flushed, which write_stream
    // has to do before it answers. Closing the stream is left to the caller.
    EXPECT_FALSE(datafiles::write_stream(f, bytes));
    std::fclose(f);
    std::FILE* ok = std::fopen("ok.bin", "wb");
    EXPECT_TRUE(datafiles::write_stream(ok, bytes));
    std::fclose(ok);
    EXPECT_EQ(file_bytes("ok.bin"), bytes);
}

// The longest names the file system takes (255 bytes) save: the temporary file is not
// named after them.
TEST_F(DataFile, LongNamesSave) {
    // Needed for the comparison with expected_empty_file(), which has 1.2 as its first value.
    manipulator::params.r1 = 1.2;
    for (size_t length : {246u, 250u, 251u}) { // 250, 254 and 255 bytes with ".dat"
        const std::string typed(length, 'n');
        const auto w = datafiles::write_data_file(7, typed.c_str());
        EXPECT_TRUE(w.written) << length;
        EXPECT_EQ(w.file_name, typed + ".dat");
        EXPECT_EQ(file_bytes(typed + ".dat"), expected_empty_file()) << length;
        EXPECT_TRUE(datafiles::read_data_file(typed.c_str()).loaded) << length;
    }
    // 125 Cyrillic letters are 250 bytes in the file system's UTF-8.
    std::string cyrillic;
    for (int i = 0; i < 125; ++i) cyrillic += "ж";
    // Typed in CP866 the name has 125 bytes, but the limit applies to its UTF-8 form: 250 bytes
    // and 4 for ".dat", which is 254.
    EXPECT_TRUE(datafiles::write_data_file(7, platform::utf8_to_cp866(cyrillic).c_str()).written);
    EXPECT_EQ(file_bytes(cyrillic + ".dat"), expected_empty_file());
    // Past 255 bytes the file system refuses the name itself.
    EXPECT_FALSE(datafiles::write_data_file(7, std::string(252, 'n').c_str()).written);
    std::set<std::string> names = {std::string(246, 'n') + ".dat", std::string(250, 'n') + ".dat",
                                   std::string(251, 'n') + ".dat", cyrillic + ".dat"};
    // Covers the refused save as well: the name of 256 bytes must leave nothing behind either.
    expect_entries(folder.dir(), names); // no temporary file left behind
}

// Saves in a child whose files may not grow past 100 bytes; the child's exit code says
// whether the save reported success.
int save_with_size_limit(const char* name, bool replace) {
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal kills a process that writes past its limit. Ignored, it lets the
        // write return an error, which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        // Even a file with four empty slots has 160 bytes, so no save can fit.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto w = datafiles::write_data_file(7, name, replace);
        ::_exit(w.written ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DataFile, FailedSaveKeepsTheOldFile) {
    manipulator::params.r1 = 1.2;
    ASSERT_TRUE(datafiles::write_data_file(7, "ivanov").written);
    const auto old_bytes = file_bytes("ivanov.dat");
    // With formulas in the slots the new file would differ from the old one, so unchanged bytes
    // prove that the old file was kept.
    for (int s = 1; s <= 4; ++s) ASSERT_TRUE(fill_formula_slot(s, FORMULAS[s - 1]));
    EXPECT_EQ(save_with_size_limit("ivanov", true), 0); // not written
    EXPECT_EQ(file_bytes("ivanov.dat"), old_bytes);
    // A name that did not exist before: the failed save must leave neither a partial file under it
    // nor a temporary one.
    EXPECT_EQ(save_with_size_limit("petrov", false), 0);
    expect_entries(folder.dir(), {"ivanov.dat"});
}

} // namespace
