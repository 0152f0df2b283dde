// The house of the sources: every include runs downward through the layers platform (the
// services every floor may use), machine (the emulated PC), then the front ends (host) and
// video side by side, text, ui, formula, task, then the activities (problems and
// manipulator side by side, assignment and datafiles above them), then the application.
// Inside a folder the modules (a header with its source file) include each other without a
// circle.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The floor of each folder. A file may include its own folder and the folders of lower
// floors; folders on one floor stand side by side and include neither the other.
const std::map<std::string, int> FLOORS = {
    {"platform", 0},   {"machine", 1},   {"host", 2}, {"video", 2},    {"text", 3},
    {"ui", 4},         {"formula", 5},   {"task", 6}, {"problems", 7}, {"manipulator", 7},
    {"assignment", 8}, {"datafiles", 8}, {"app", 9},
};

// Inside a folder the modules (a header with its source file) include each other in one
// order: the modules of a group work together and may include each other round a circle;
// any other circle, one that leaves its group or holds a module of no group, runs upward.
const std::vector<std::set<std::string>> CIRCLE_GROUPS = {
    {"formula/evaluator", "formula/operations"},
    {"ui/panels", "ui/popups"},
    {"ui/help", "ui/keyboard", "ui/menus"},
    {"manipulator/animation", "manipulator/catch_measure", "manipulator/run_record",
     "manipulator/simulation"},
    {"problems/figures", "problems/figure_drawings", "problems/figure_parts"},
    {"problems/answer_record", "problems/catalogue", "problems/hints", "problems/questions",
     "problems/result_row"},
};

// Upward includes inside a folder still in the tree, as "folder/module -> module"; they are
// left out of the circle test. Each must still be there: when it goes, its entry goes too.
// There are none today.
const std::set<std::string> KNOWN_UPWARD_INCLUDES = {};

struct Include {
    std::string from; // "folder/file.cpp"
    int line;
    std::string to; // "folder/file.hpp"
};

// The header a line includes as "folder/file" (lower-case letters, digits, '_', '.' and one
// '/' after the folder), or "" when the line includes nothing of the system.
std::string included_header(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return "";
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return "";
    const size_t quote = line.find_first_not_of(" \t", i + 7);
    if (quote == i + 7 || quote == std::string::npos || line[quote] != '"') return "";
    const size_t end = line.find('"', quote + 1);
    if (end == std::string::npos) return "";
    const std::string name = line.substr(quote + 1, end - quote - 1);
    const size_t slash = name.find('/');
    const auto folder_char = [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; };
    const auto file_char = [&](char c) {
        return folder_char(c) || (c >= '0' && c <= '9') || c == '.' || c == '/';
    };
    if (slash == 0 || slash == std::string::npos || slash + 1 == name.size()) return "";
    for (size_t k = 0; k < name.size(); ++k)
        if (!(k < slash ? folder_char(name[k]) : k == slash || file_char(name[k]))) return "";
    return name;
}

std::vector<Include> includes_of_sources() {
    const std::filesystem::path src = std::filesystem::path(TAVRO_TEST_DATA) / ".." / "src";
    std::vector<Include> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const auto rel = std::filesystem::relative(entry.path(), src);
        if (!FLOORS.contains(rel.begin()->string())) continue; // main.cpp stands above all
        std::ifstream in(entry.path());
        int line_number = 0;
        for (std::string line; std::getline(in, line);) {
            ++line_number;
            if (const std::string to = included_header(line); !to.empty())
                found.push_back({rel.generic_string(), line_number, to});
        }
    }
    return found;
}

std::string folder_of(const std::string& path) {
    return path.substr(0, path.find('/'));
}

// "problems/figures.cpp" and "problems/figures.hpp" are the module "problems/figures".
std::string module_of(const std::string& path) {
    return path.substr(0, path.rfind('.'));
}

// The include edges between different modules of one folder.
std::map<std::string, std::set<std::string>> module_graph(const std::vector<Include>& all) {
    std::map<std::string, std::set<std::string>> graph;
    for (const Include& i : all) {
        if (folder_of(i.from) != folder_of(i.to)) continue;
        const std::string a = module_of(i.from), b = module_of(i.to);
        if (a != b) graph[a].insert(b);
    }
    return graph;
}

// "folder/a -> b" for an edge from module folder/a to folder/b.
std::string edge_name(const std::string& from, const std::string& to) {
    return from + " -> " + to.substr(to.find('/') + 1);
}

// The edges that lie on a circle: from b, a is reached again.
std::vector<std::pair<std::string, std::string>>
circle_edges(const std::map<std::string, std::set<std::string>>& graph) {
    const auto reaches = [&](const std::string& start, const std::string& goal) {
        std::set<std::string> seen;
        std::vector<std::string> todo = {start};
        while (!todo.empty()) {
            const std::string m = todo.back();
            todo.pop_back();
            if (m == goal) return true;
            if (!seen.insert(m).second) continue;
            if (const auto it = graph.find(m); it != graph.end())
                todo.insert(todo.end(), it->second.begin(), it->second.end());
        }
        return false;
    };
    std::vector<std::pair<std::string, std::string>> edges;
    for (const auto& [a, targets] : graph)
        for (const std::string& b : targets)
            if (reaches(b, a)) edges.emplace_back(a, b);
    return edges;
}

bool in_one_group(const std::string& a, const std::string& b,
                  const std::vector<std::set<std::string>>& groups) {
    return std::any_of(groups.begin(), groups.end(),
                       [&](const auto& g) { return g.contains(a) && g.contains(b); });
}

// The edges on a circle that leaves its group: "folder/a -> b".
std::set<std::string> upward_edges(std::map<std::string, std::set<std::string>> graph,
                                   const std::vector<std::set<std::string>>& groups,
                                   const std::set<std::string>& known) {
    for (auto& [module, targets] : graph) {
        const std::string& a = module; // a lambda cannot capture a structured binding in C++20
        std::erase_if(targets,
                      [&](const std::string& b) { return known.contains(edge_name(a, b)); });
    }
    std::set<std::string> upward;
    for (const auto& [a, b] : circle_edges(graph))
        if (!in_one_group(a, b, groups)) upward.insert(edge_name(a, b));
    return upward;
}

} // namespace

TEST(IncludeLayers, EveryIncludeRunsDownward) {
    const std::vector<Include> all = includes_of_sources();
    std::set<std::string> files;
    for (const Include& i : all) {
        files.insert(i.from);
        const auto target = FLOORS.find(folder_of(i.to));
        if (target == FLOORS.end()) continue;
        const std::string from_folder = folder_of(i.from);
        if (from_folder == target->first) continue; // inside the folder: the circle test
        EXPECT_LT(target->second, FLOORS.at(from_folder))
            << i.from << ":" << i.line << " includes " << i.to;
    }
    EXPECT_GT(files.size(), 50U); // the sources were found
}

TEST(IncludeLayers, NoUpwardIncludeInsideAFolder) {
    const auto graph = module_graph(includes_of_sources());
    for (const std::string& e : upward_edges(graph, CIRCLE_GROUPS, KNOWN_UPWARD_INCLUDES))
        ADD_FAILURE() << "on a circle of includes outside its group: " << e;
    std::set<std::string> edges;
    for (const auto& [a, targets] : graph)
        for (const std::string& b : targets) edges.insert(edge_name(a, b));
    for (const std::string& known : KNOWN_UPWARD_INCLUDES)
        EXPECT_TRUE(edges.contains(known))
            << known << " is gone: take it out of KNOWN_UPWARD_INCLUDES";
}

// The circle test on a small made-up tree: m/a, m/b and m/c include each other round a
// circle; m/d stands below them; n/x is another folder.
TEST(IncludeLayers, TheCircleTestFindsAnUpwardInclude) {
    const std::vector<Include> tree = {
        {"m/a.cpp", 1, "m/a.hpp"}, // a module's own header: no edge
        {"m/a.cpp", 2, "m/b.hpp"}, {"m/b.hpp", 1, "m/c.hpp"}, {"m/c.cpp", 1, "m/a.hpp"},
        {"m/c.cpp", 2, "m/d.hpp"}, {"n/x.cpp", 1, "m/a.hpp"}, {"m/a.cpp", 3, "n/x.hpp"},
    };
    const auto graph = module_graph(tree);
    // no group: all three edges of the circle run upward somewhere, d and x take no part
    EXPECT_EQ(upward_edges(graph, {}, {}),
              (std::set<std::string>{"m/a -> b", "m/b -> c", "m/c -> a"}));
    // a group of the three: no upward include; a group of two: the edges leaving it
    EXPECT_TRUE(upward_edges(graph, {{"m/a", "m/b", "m/c"}}, {}).empty());
    EXPECT_EQ(upward_edges(graph, {{"m/a", "m/b"}}, {}),
              (std::set<std::string>{"m/b -> c", "m/c -> a"}));
    // the circle's one known upward include left out: no circle is left
    EXPECT_TRUE(upward_edges(graph, {}, {"m/c -> a"}).empty());
}

// The lines that include a header of the system, and the lines that do not.
TEST(IncludeLayers, IncludeLinesAreRead) {
    const std::pair<const char*, const char*> cases[] = {
        {"#include \"video/raster.hpp\"", "video/raster.hpp"},
        {"  #  include   \"problems/figure_crank.hpp\" // why", "problems/figure_crank.hpp"},
        {"#include \"platform/sub/x2.hpp\"", "platform/sub/x2.hpp"},
        {"#include <vector>", ""},
        {"// #include \"video/raster.hpp\"", ""},
        {"#include \"raster.hpp\"", ""},
        {"#include \"Video/raster.hpp\"", ""},
        {"#include\"video/raster.hpp\"", ""},
        {"#include \"video/raster.hpp", ""},
        {"#define include \"video/raster.hpp\"", ""},
    };
    for (const auto& [line, header] : cases) EXPECT_EQ(included_header(line), header) << line;
}
