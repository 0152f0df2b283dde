// The records of the figures: each figure's layout, its statement and the given data of
// its two positions, its drawing and its tables.
#include "problems/figure_drawings.hpp"
#include "text/strings.hpp"

namespace problems {

using namespace text::literals;

namespace {

// The statements fill the right panel of the problem page, one line every 13 pixels; the
// spacing codes inside the words set each line's letter spacing.
// clang-format off
constexpr std::array<const char*, 8> CRANK_STATEMENT = {
    "   В кривоши^1пно-п^1олзу^1нном механиз-#>"_cp,
    "ме длины кривошипа и шатуна совпа-"_cp,
    "да^1ют.^12Точ^1ка С находится п^1осереди^1не"_cp,
    "шату^1на^9А^1В.^12Найти^9знач^1ен^1и^1я^9у^1гл^1о^1вых"_cp,
    "с^1ко^1р^1о^1сте^1й^11к^1р^1и^1в^1о^1ш^1и^1п^1а^11и^11ш^1а^1т^1у^1н^1а,^11а"_cp,
    "также скорость^7точки С.^12Для^7данного"_cp,
    "м^1омента времен^1и п^1оложен^1ие меха^1низ-"_cp,
    "ма и скорост^1ь п^1олзу^1на В заданы."_cp,
};
// The lines are broken by hand, hyphens included ("ша^1рни^1р-" runs on as "но" in the next line),
// so a change of wording means breaking the lines again. The array's size is written by hand too:
// one too small does not compile, one too large leaves a null pointer at the end. Here the speed
// of slider A is given, and those of B and C are asked for.
constexpr std::array<const char*, 10> SQUARE_A_STATEMENT = {
    "   Жестки^1й п^1рямоу^1гол^1ьн^1ы^1й стержен^1ь"_cp,
    "ABC может перемещат^1ься в^7плоскости"_cp,
    "р^1ису^1н^1ка; в точках А и В он ша^1рни^1р-"_cp,
    "но соеди^1нен с п^1олзу^1на^1м^1и.^12В данный"_cp,
    "м^1ом^1е^1н^1т^10в^1ре^1м^1е^1н^1и^10извест^1на^10с^1ко^1р^1ост^1ь"_cp,
    "п^1олзу^1на A."_cp,
    "   О^1п^1редел^1ит^1ь скорости точек B и C"_cp,
    "в положении,^9у^1каза^1нном^9на рису^1н^1ке."_cp,
    "Н^1ео^1бход^1и^1м^1о^13та^1к^1же^14н^1а^1й^1т^1и^14у^1гл^1о^1ву^1ю"_cp,
    "скорост^1ь стержня."_cp,
};
// The four spool statements put one question: the speed of B is given; the speeds of A, C, D and O
// and the angular velocity are wanted. They are kept as separate arrays because line breaks and
// spacing codes differ.
constexpr std::array<const char*, 10> SPOOL_1_STATEMENT = {
    "    Кату^1ш^1ка без скол^1ьжен^1ия катит-"_cp,
    "с^1я^11п^1о^11го^1р^1изо^1нтал^1ьн^1о^1м^1у^11рел^1ьсу.^12В"_cp,
    "да^1н^1н^1ы^1й^12м^1ом^1е^1н^1т^12вре^1ме^1н^1и^12из^1вест^1на"_cp,
    "скорост^1ь^7точ^1ки^7В.^12Радиусы^7большо-"_cp,
    "го и мал^1о^1го ободо^1в^9соот^1ветст^1венно"_cp,
    "равны^10R и r."_cp,
    "    О^1п^1р^1едел^1ит^1ь^10ско^1рост^1и^10точ^1е^1к^11A,"_cp,
    "С,^7D и O в^7положении, указанном на"_cp,
    "рисунке.^12На^1йти также у^1гловую ско-"_cp,
    "рост^1ь кату^1ш^1ки."_cp,
};
constexpr std::array<const char*, 10> SPOOL_2_STATEMENT = {
    "    Катушка без^7скольжения^7кати-"_cp,
    "тся по горизонтальному^7рельсу.^12В"_cp,
    "дан^1н^1ы^1й^9м^1о^1м^1ент^9времен^1и^10изв^1естна"_cp,
    "скорость^9точ^1ки^9В.^12Радиу^1сы^9боль-"_cp,
    "ш^1о^1го^9и мало^1го^9ободов^9соответст-"_cp,
    "венно равны R и r."_cp,
    "    О^1предел^1ить^9скорости точек^9А,"_cp,
    "С,^10D^9и^9O^10в^9положении,^10указанном"_cp,
    "на^9рису^1н^1ке.^12Найти также у^1гло^1вую"_cp,
    "скорость катушки."_cp,
};
// This one names the small rim first, so the radii read r and R. The meaning is the same as in the
// other spools: R is the large rim, r the small one.
constexpr std::array<const char*, 10> SPOOL_3_STATEMENT = {
    "    Катушка^9без скольжения^9ка-"_cp,
    "тится^6по^6горизонтальному^6рельсу."_cp,
    "В данный момент времени извес-"_cp,
    "тна^10скорост^1ь^9точ^1к^1и^10В.^13Ради^1усы"_cp,
    "малого и бол^1ьшого ободов соот-"_cp,
    "ветственно равны^10r и R."_cp,
    "    Определить^6скорости^6точек^6A,"_cp,
    "С,^7D и O^9в^7положении, указанном"_cp,
    "на^6рисунке.^12Найти^6также^6у^1гловую"_cp,
    "скорость катушки."_cp,
};
constexpr std::array<const char*, 10> SPOOL_4_STATEMENT = {
    "    Кату^1ш^1ка без^7скольжения катит-"_cp,
    "с^1я^10п^1о^9го^1ризо^1н^1тал^1ьн^1о^1м^1у^10рел^1ьсу.^12В"_cp,
    "да^1н^1н^1ы^1й^9м^1о^1м^1е^1н^1т^9в^1р^1е^1м^1е^1н^1и^9и^1з^1вест^1на"_cp,
    "с^1ко^1р^1ост^1ь т^1о^1ч^1к^1и^9В.^13Ради^1у^1сы^10бол^1ь-"_cp,
    "шого^6и^6малого^6ободов^6соответствен-"_cp,
    "но ра^1вны^10R и r."_cp,
    "    О^1п^1редел^1и^1т^1ь с^1ко^1р^1ост^1и т^1оч^1е^1к A,"_cp,
    "С, D и O^11в^10п^1ол^1ожен^1и^1и,^11у^1ка^1за^1н^1н^1о^1м"_cp,
    "на р^1и^1су^1н^1ке.^12На^1й^1т^1и та^1кже^9у^1гл^1о^1в^1у^1ю"_cp,
    "ско^1р^1ост^1ь кату^1ш^1ки."_cp,
};
// The blocks ask for one point more than the spools, K, so their drawing has to show A, B, C, D, K
// and O for the text to make sense.
constexpr std::array<const char*, 8> BLOCK_1_STATEMENT = {
    "    Ради^1усы^11бол^1ьш^1о^1го^11и^11мал^1о^1го"_cp,
    "о^1бодов ст^1у^1пен^1чатого блока ра^1вны"_cp,
    "соот^1ветст^1вен^1но^10R^9и^9r.^12В^9да^1н^1н^1ы^1й"_cp,
    "момент^7времени известна^7скорость"_cp,
    "точ^1ки B."_cp,
    "    Оп^1редел^1ить з^1нач^1ен^1ия скорос-"_cp,
    "тей точек A,^7C,^7D,^7К и О,^10а также"_cp,
    "у^1глову^1ю скорость блока."_cp,
};
constexpr std::array<const char*, 8> BLOCK_2_STATEMENT = {
    "    Ради^1у^1сы^11бол^1ьш^1о^1го^12и^11мал^1о^1го"_cp,
    "о^1бодо^1в ст^1у^1п^1ен^1чато^1го бл^1о^1ка со^1от-"_cp,
    "в^1етст^1в^1е^1н^1н^1о^9ра^1в^1н^1ы^9R и r.^12В^9да^1н-"_cp,
    "ный^7момент^7времени известна^7ско-"_cp,
    "рост^1ь точ^1ки B."_cp,
    "   Определ^1ит^1ь^7значения^7скоростей"_cp,
    "точек A,^7C, D,^7К и О,^9а^7та^1кже у^1г-"_cp,
    "л^1о^1ву^1ю скорост^1ь бл^1о^1ка."_cp,
};
// The given speed is that of slider B; the speeds of A and C and the angular velocity of the rod
// are asked for. The given-data strings of both slider rods must therefore name V of B.
constexpr std::array<const char*, 9> SLIDER_ROD_1_STATEMENT = {
    "   Cтержень^9AB^10может перемещаться"_cp,
    "в плоскости^7рисунка; в^7точках^7А и^7В"_cp,
    "ша^1рн^1и^1рно соеди^1нен^9с п^1олзу^1на^1м^1и.^12В"_cp,
    "да^1н^1н^1ы^1й^12м^1о^1м^1е^1н^1т^12вре^1м^1е^1н^1и^12и^1з^1вест^1на"_cp,
    "скорост^1ь п^1олзу^1на В."_cp,
    "   Определ^1ит^1ь скорости^7точек А и C"_cp,
    "в положении, указан^1ном на рису^1нке."_cp,
    "Н^1е^1о^1бходи^1м^1о^13та^1кже^13на^1й^1т^1и^13у^1гл^1о^1в^1у^1ю"_cp,
    "скорост^1ь стержня."_cp,
};
constexpr std::array<const char*, 9> SLIDER_ROD_2_STATEMENT = {
    "   Cтержен^1ь AB м^1ожет перемещаться"_cp,
    "в^7плоскости^7рисунка;^9в^7точках^7А^7и^7В"_cp,
    "он шарн^1и^1рно соединен с п^1олзу^1на^1м^1и."_cp,
    "В да^1н^1н^1ы^1й м^1о^1м^1ент в^1ре^1м^1ен^1и известна"_cp,
    "скорост^1ь п^1олзу^1на В."_cp,
    "   О^1п^1редел^1и^1т^1ь^9с^1ко^1р^1ост^1и т^1о^1ч^1е^1к^9А^9и"_cp,
    "С в положении, указанном на рисун-"_cp,
    "ке.^12Н^1е^1о^1бход^1и^1м^1о та^1к^1же на^1й^1т^1и у^1гл^1о-"_cp,
    "в^1у^1ю скорост^1ь сте^1ржня."_cp,
};
// The lengths introduced here, a for the crank, b for the rod and h for the distance from O to the
// channel's axis, come back in the given data of this figure; a letter changed here has to be
// changed there as well.
constexpr std::array<const char*, 10> OFFSET_CRANK_STATEMENT = {
    "   В кривошипно-ползунном механиз-"_cp,
    "ме дл^1ина кривошипа равна ^Ba^D^2, а пол-"_cp,
    "зу^1на^6-^6^Bb^D^2.^12Кратча^1й^1шее расстоя^1н^1ие от"_cp,
    "ша^1рн^1и^1ра^10О^11до^10оси^10ка^1нала^10ра^1вно^10^Bh^D^2."_cp,
    "Точ^1ка С находится п^1осреди^1не шату^1на"_cp,
    "АВ.^12На^1йти значения у^1гл^1овых скорос-"_cp,
    "тей^6кривошипа^6и^6шатуна,^6а^6также^6ско-"_cp,
    "рость точ^1ки С.^12Для да^1н^1ного момента"_cp,
    "времени положен^1ие механ^1изма и ско-"_cp,
    "рость п^1олзу^1на В зада^1н^1ы."_cp,
};
// The counterpart of square A with the sliders' roles exchanged: B's speed is given and A's is
// sought. At 11 lines it is the longest statement; with 13 pixels a line its last line starts 130
// pixels below its first.
constexpr std::array<const char*, 11> SQUARE_B_STATEMENT = {
    "    Жест^1к^1и^1й^10стержен^1ь^11A^1B^1C,^10изо-"_cp,
    "гн^1утый^9под^9прямым^9у^1глом,^9м^1ожет"_cp,
    "перемещаться в плоскости ри^1су^1н-"_cp,
    "ка;^11в^9точ^1ках^9А^9и^9В^9он^9ша^1рн^1и^1рно"_cp,
    "соеди^1нен с^7п^1олзу^1на^1м^1и.^12В да^1н^1ный"_cp,
    "момент^7времени^7известна^7скорость"_cp,
    "п^1олзу^1на^10В."_cp,
    "    О^1п^1редел^1ит^1ь скорости точек^10А"_cp,
    "и^6С^7в^6положении,^6указанном^6на^6ри-"_cp,
    "с^1у^1н^1ке.^15Н^1ео^1бходи^1м^1о^11та^1кже^11на^1йти"_cp,
    "у^1гло^1вую скорость стержня."_cp,
};
// clang-format on

// The given data of the starting position (left panel, right panel) and of the final one.
constexpr const char* CRANK_GIVEN_LEFT =
    "Дано^2: #a^2,^4OA^3=^3AB^3=^3b^2,^4AC^3=^3BC^3,^5V#<B#=^3=^4u^2."_cp;
// The same data as on the left panel; only the spacing between the items differs, so an edit to
// the content belongs in both strings.
constexpr const char* CRANK_GIVEN_RIGHT =
    "Дано^2: #a^2,^4OA^3=^3AB^3=^3b^2, AC^3=^3BC^3, V#<B#=^3=^4u^3."_cp;
// In the final position the angle #b takes the place of #a; the lengths and the speed stay as they
// were.
constexpr const char* CRANK_GIVEN_FINAL =
    "Дано^2: #b^2,^4OA^3=^3AB^3=^3b^2, AC^3=^3BC^3, V#<B#=^3=^4u^3."_cp;
constexpr const char* SQUARE_A_GIVEN_LEFT = "Дано^2: AC^3=^3a, BC^3=^3b, V#<A#=^3=^4u^3."_cp;
// Also serves as the final text, since the data hold no angle that would change with the position.
constexpr const char* SQUARE_A_GIVEN_RIGHT = "Дано^2: AC^3=^3a,^4BC^3=^3b, V#<A#=^3=^4u^3."_cp;
// Shared by the four spools and the two blocks, for both panels and for the final position: radii
// and the speed of B do not depend on how far the body has rolled. An edit here shows in six
// figures.
constexpr const char* SPOOL_GIVEN = "Дано^2: R, r, V#<B#=^4=^5u^3."_cp;
constexpr const char* SLIDER_ROD_1_GIVEN =
    "Дано^1:^10#a^2,^4AC^3=^3BC^2,^4AB^3=^3b^2,^4V#<B#=^3=^4u^2."_cp;
constexpr const char* SLIDER_ROD_2_GIVEN =
    "Дано^2:^10#a^2,^4AC^3=^3BC^2,^4AB^3=^3b^2,^4V#<B#=^3=^4u^2."_cp;
constexpr const char* SLIDER_ROD_1_GIVEN_FINAL =
    "Дано^1:^10#b^2,^4AC^3=^3BC^2,^4AB^3=^3b^2,^4V#<B#=^3=^4u^2."_cp;
constexpr const char* SLIDER_ROD_2_GIVEN_FINAL =
    "Дано^2:^10#b^2,^4AC^3=^3BC^2,^4AB^3=^3b^2,^4V#<B#=^3=^4u^2."_cp;
// The line break makes this the one given text of two lines, which is why OFFSET_CRANK_LAYOUT
// counts 2 lines and starts its drawing areas lower.
constexpr const char* OFFSET_CRANK_GIVEN =
    "Дано^2:^5#a^2,^4#b^2,^4h^2,^4OA^3=^3a^2,^4AB^3=^3b^2,^5AC^3=^3BC^3,\n^47V#<B#=^3=^4u^3."_cp;
// Both angles are dropped and the text fits on one line; what fixes the final position is told by
// the extra line chosen by variant.
constexpr const char* OFFSET_CRANK_GIVEN_FINAL =
    "Дано^2:^4h^2,^4OA^3=^3a^2,^4AB^3=^3b^2,^5AC^3=^3BC^3,^6V#<B#=^3=^4u^3."_cp;
constexpr const char* OFFSET_CRANK_RIGHT_ANGLE = "^nУгол OAB^5-^5прямой.^D"_cp;      // variant 0
// The angle at A is stated as #p/2 plus #g, whereas variant 0 has exactly the right angle there.
constexpr const char* OFFSET_CRANK_ANGLE_BAO = "^nУгол BAO^5=^5#p/2^4+^4#g^2.^D"_cp; // variant 1
constexpr const char* SQUARE_B_GIVEN_LEFT = "Дано^2: AC^3=^3a, BC^3=^3b, V#<B#=^3=^4u^3."_cp;
constexpr const char* SQUARE_B_GIVEN_RIGHT = "Дано^2: AC^3=^3a,^4BC^3=^3b, V#<B#=^3=^4u^3."_cp;

// N is deduced from the statement, so that statements of 8 to 11 lines all end in the same
// FigureTexts type without their length being repeated.
template <size_t N>
constexpr FigureTexts texts(const std::array<const char*, N>& statement, const char* left,
                            const char* right, const char* final_given) {
    // Only four members are given; final_extra keeps its default, so final_given_extra finds no
    // extra line for figures built this way.
    return {statement, left, right, final_given};
}

// The layouts: y_layout, given-data box, its text, lines, left area, right area, kept rows,
// own line.
// clang-format off
constexpr FigureLayout CRANK_LAYOUT =
    {248, {0, 0, 319, 248}, 23, 5, 1, {8, 31, 308, 173}, {328, 31, 628, 173}, 19, true};
// The drawing area is narrower than the common one, 18 to 300 instead of 8 to 308, and ends at 210
// instead of 224. As in every layout here, the right area is the left one moved by PANEL_SHIFT: 18
// + 320 = 338 and 300 + 320 = 620.
constexpr FigureLayout SQUARE_A_LAYOUT =
    {240, {0, 0, 319, 240}, 23, 5, 1, {18, 31, 300, 210}, {338, 31, 620, 210}, 0, true};
// A change here moves six figures at once: four spools, slider rod 2 and square B.
constexpr FigureLayout COMMON_LAYOUT = // the spools, slider rod 2 and square B
    {240, {0, 0, 319, 240}, 23, 5, 1, {8, 31, 308, 224}, {328, 31, 628, 224}, 0, false};
// The common layout made 65 pixels taller: the box ends at 305 instead of 240, and the areas at
// 289 instead of 224.
constexpr FigureLayout BLOCK_LAYOUT =
    {305, {0, 0, 319, 305}, 23, 5, 1, {8, 31, 308, 289}, {328, 31, 628, 289}, 0, false};
// The box starts at 30 instead of 0, and what hangs from its top moves along: the text at 30 + 5 =
// 35, the drawing areas at 30 + 31 = 61. Move the three together, or the text and the picture lose
// their distance from the frame.
constexpr FigureLayout SLIDER_ROD_1_LAYOUT =
    {240, {0, 30, 303, 230}, 23, 35, 1, {8, 61, 295, 222}, {328, 61, 615, 222}, 0, false};
// The second line of given data pushes the top of the areas down by one line of 13 pixels: 31 + 13
// = 44.
constexpr FigureLayout OFFSET_CRANK_LAYOUT =
    {248, {0, 0, 319, 248}, 23, 5, 2, {8, 44, 308, 232}, {328, 44, 628, 232}, 0, false};

constexpr FigureTexts CRANK_TEXTS =
    texts(CRANK_STATEMENT, CRANK_GIVEN_LEFT, CRANK_GIVEN_RIGHT, CRANK_GIVEN_FINAL);
constexpr FigureTexts SQUARE_A_TEXTS =
    texts(SQUARE_A_STATEMENT, SQUARE_A_GIVEN_LEFT, SQUARE_A_GIVEN_RIGHT, SQUARE_A_GIVEN_RIGHT);
constexpr FigureTexts SPOOL_1_TEXTS = texts(SPOOL_1_STATEMENT, SPOOL_GIVEN, SPOOL_GIVEN, SPOOL_GIVEN);
constexpr FigureTexts SPOOL_2_TEXTS = texts(SPOOL_2_STATEMENT, SPOOL_GIVEN, SPOOL_GIVEN, SPOOL_GIVEN);
constexpr FigureTexts SPOOL_3_TEXTS = texts(SPOOL_3_STATEMENT, SPOOL_GIVEN, SPOOL_GIVEN, SPOOL_GIVEN);
constexpr FigureTexts SPOOL_4_TEXTS = texts(SPOOL_4_STATEMENT, SPOOL_GIVEN, SPOOL_GIVEN, SPOOL_GIVEN);
constexpr FigureTexts BLOCK_1_TEXTS = texts(BLOCK_1_STATEMENT, SPOOL_GIVEN, SPOOL_GIVEN, SPOOL_GIVEN);
constexpr FigureTexts BLOCK_2_TEXTS = texts(BLOCK_2_STATEMENT, SPOOL_GIVEN, SPOOL_GIVEN, SPOOL_GIVEN);
// Left and right share one string here, and only the final position has its own, with the other
// angle.
constexpr FigureTexts SLIDER_ROD_1_TEXTS =
    texts(SLIDER_ROD_1_STATEMENT, SLIDER_ROD_1_GIVEN, SLIDER_ROD_1_GIVEN, SLIDER_ROD_1_GIVEN_FINAL);
constexpr FigureTexts SLIDER_ROD_2_TEXTS =
    texts(SLIDER_ROD_2_STATEMENT, SLIDER_ROD_2_GIVEN, SLIDER_ROD_2_GIVEN, SLIDER_ROD_2_GIVEN_FINAL);
// Under the final given data: variant 0 has a right angle at A, variant 1 the angle BAO.
constexpr std::array<const char*, 2> OFFSET_CRANK_EXTRAS = {OFFSET_CRANK_RIGHT_ANGLE,
                                                            OFFSET_CRANK_ANGLE_BAO};
// Written out member by member because texts() has no parameter for the extra lines. Their order
// in OFFSET_CRANK_EXTRAS is the variant number, so the two entries must not be swapped.
constexpr FigureTexts OFFSET_CRANK_TEXTS = {OFFSET_CRANK_STATEMENT, OFFSET_CRANK_GIVEN,
                                            OFFSET_CRANK_GIVEN, OFFSET_CRANK_GIVEN_FINAL,
                                            OFFSET_CRANK_EXTRAS};
constexpr FigureTexts SQUARE_B_TEXTS =
    texts(SQUARE_B_STATEMENT, SQUARE_B_GIVEN_LEFT, SQUARE_B_GIVEN_RIGHT, SQUARE_B_GIVEN_RIGHT);
// clang-format on

// The tables each figure holds while it runs.
FrameTables crank_tables, square_a_tables, spool_1_tables, spool_2_tables, spool_3_tables,
    spool_4_tables, block_1_tables, block_2_tables, slider_rod_1_tables, slider_rod_2_tables,
    offset_crank_tables, square_b_tables;

// The rolling family's figures, one row a body in the order of the bodies' names.
// clang-format off
constexpr std::array<RollingFigure, ROLLING_BODIES> ROLLING_FIGURES = {{
    {Rolling::SPOOL_1, COMMON_LAYOUT, SPOOL_1_TEXTS, spool_1_tables},
    {Rolling::SPOOL_2, COMMON_LAYOUT, SPOOL_2_TEXTS, spool_2_tables},
    {Rolling::SPOOL_3, COMMON_LAYOUT, SPOOL_3_TEXTS, spool_3_tables},
    {Rolling::SPOOL_4, COMMON_LAYOUT, SPOOL_4_TEXTS, spool_4_tables},
    {Rolling::BLOCK_1, BLOCK_LAYOUT,  BLOCK_1_TEXTS, block_1_tables},
    {Rolling::BLOCK_2, BLOCK_LAYOUT,  BLOCK_2_TEXTS, block_2_tables},
}};
// clang-format on

} // namespace

// clang-format off
constinit const FigureRecord CRANK_FIGURE = {CRANK_LAYOUT, CRANK_TEXTS, CRANK_DRAWING, crank_tables};
// The record is const, but it refers to the tables instead of holding a copy, so they can still be
// filled at run time. With constinit the build fails if a record ever needs run-time
// initialisation; other static objects can thus rely on it from the start.
constinit const FigureRecord SQUARE_A_FIGURE =
    {SQUARE_A_LAYOUT, SQUARE_A_TEXTS, SQUARE_A_DRAWING, square_a_tables};
// The rolling figures get their records from one template, given the body and the whole table of
// rows; layout, texts and tables are changed in ROLLING_FIGURES, not here.
constinit const FigureRecord SPOOL_1_FIGURE = rolling_figure<Rolling::SPOOL_1, ROLLING_FIGURES>();
constinit const FigureRecord SPOOL_2_FIGURE = rolling_figure<Rolling::SPOOL_2, ROLLING_FIGURES>();
constinit const FigureRecord SPOOL_3_FIGURE = rolling_figure<Rolling::SPOOL_3, ROLLING_FIGURES>();
constinit const FigureRecord SPOOL_4_FIGURE = rolling_figure<Rolling::SPOOL_4, ROLLING_FIGURES>();
constinit const FigureRecord BLOCK_1_FIGURE = rolling_figure<Rolling::BLOCK_1, ROLLING_FIGURES>();
constinit const FigureRecord BLOCK_2_FIGURE = rolling_figure<Rolling::BLOCK_2, ROLLING_FIGURES>();
constinit const FigureRecord SLIDER_ROD_1_FIGURE =
    {SLIDER_ROD_1_LAYOUT, SLIDER_ROD_1_TEXTS, SLIDER_ROD_1_DRAWING, slider_rod_1_tables};
// Unlike slider rod 1, whose box is set lower, this figure uses the common layout.
constinit const FigureRecord SLIDER_ROD_2_FIGURE =
    {COMMON_LAYOUT, SLIDER_ROD_2_TEXTS, SLIDER_ROD_2_DRAWING, slider_rod_2_tables};
constinit const FigureRecord OFFSET_CRANK_FIGURE =
    {OFFSET_CRANK_LAYOUT, OFFSET_CRANK_TEXTS, OFFSET_CRANK_DRAWING, offset_crank_tables};
constinit const FigureRecord SQUARE_B_FIGURE =
    {COMMON_LAYOUT, SQUARE_B_TEXTS, SQUARE_B_DRAWING, square_b_tables};
// clang-format on

const char* final_given_extra(const FigureTexts& texts, int variant) {
    const auto& extra = texts.final_extra;
    // The cast turns a negative variant into a huge number, so one comparison rejects both ends of
    // the range. For the offset crank, with two extras, variant 1 gives the angle BAO, while 2 and
    // -1 give nullptr. Callers must expect nullptr as the plain answer "no extra line".
    return static_cast<size_t>(variant) < extra.size() ? extra[static_cast<size_t>(variant)]
                                                       : nullptr;
}

// The same lookup for callers that hold a figure and not its texts; figure is dereferenced at
// once, so it must point to a record.
const char* final_given_extra(Figure figure, int variant) {
    return final_given_extra(figure->texts, variant);
}

} // namespace problems
