/*
 * Reads a text map of windows and their items, and answers queries on it. Parsing turns each
 * tab-separated line into a node, and the depths alone give the parents. Nodes stay in file order,
 * parents before children, so a subtree is one contiguous run, and the subtree queries rely on
 * that. Nodes are handed out mostly as copies whose index leads back into the map they came from,
 * so pass them only to that map. The file reader polls until a map parses and meets a condition.
 */
#include "support/UiMap.h"

#include "support/TempDir.h"

#include <charconv>
#include <thread>

namespace tavrotest {

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(20);
constexpr std::size_t kNodeFields = 10;

// Keeps empty parts, so "a,,b" split at commas gives three and an empty line gives one. On the
// last part the count passed to substr is oversized, and substr clamps it to the end.
std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        parts.push_back(line.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Succeeds only if the whole text is consumed: "12x" and an empty string both fail.
template <class Number>
bool ToNumber(const std::string& text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

std::optional<UiNode> ParseNode(const std::string& line)
{
    // Splitting comes before unescaping, so a tab inside the text, written as a backslash and t,
    // does not add a field.
    const std::vector<std::string> f = Split(line, '\t');
    UiNode node;
    if (f.size() != kNodeFields || (f[1] != "W" && f[1] != "I") || !ToNumber(f[0], node.depth)
        || !ToNumber(f[3], node.id) || !ToNumber(f[4], node.left) || !ToNumber(f[5], node.top)
        || !ToNumber(f[6], node.right) || !ToNumber(f[7], node.bottom) || node.depth < 0)
        return std::nullopt;
    node.item = f[1] == "I";
    node.className = f[2];
    const std::string& flags = f[8];
    const auto has = [&](char letter) { return flags.find(letter) != std::string::npos; };
    node.enabled = has('E');
    node.focused = has('F');
    node.active = has('A');
    node.checked = has('C');
    node.selected = has('S');
    node.modal = has('M');
    node.topmost = has('T');
    node.text = Unescaped(f[9]);
    return node;
}

}

// One bad line rejects the whole map, so callers never see a partial tree. A header and frame with
// no nodes are accepted.
std::optional<UiMap> UiMap::Parse(const std::string& text)
{
    std::vector<std::string> lines = Split(text, '\n');
    // The last line ends with a line feed: what follows it is empty.
    if (lines.size() < 3 || !lines.back().empty() || lines[0] != "tavro-ui-map\t1")
        return std::nullopt;
    lines.pop_back();
    const std::vector<std::string> frame = Split(lines[1], '\t');
    UiMap map;
    if (frame.size() != 4 || frame[0] != "frame" || !ToNumber(frame[1], map.serial_)
        || !ToNumber(frame[2], map.screenWidth_) || !ToNumber(frame[3], map.screenHeight_))
        return std::nullopt;
    // The nodes still open above the current line, outermost first.
    std::vector<int> open;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::optional<UiNode> node = ParseNode(lines[i]);
        if (!node)
            return std::nullopt;
        // Closes siblings and deeper nodes, leaving the nearest shallower one as parent. For
        // depths 0, 1, 2, 1 the last line closes nodes 2 and 1, and its parent is node 0.
        while (!open.empty() && map.nodes_[std::size_t(open.back())].depth >= node->depth)
            open.pop_back();
        node->index = int(map.nodes_.size());
        node->parent = open.empty() ? -1 : open.back();
        // A node without a parent must be a window at depth 0, so every root is a top-level
        // window.
        if (node->parent < 0 && (node->depth != 0 || node->item))
            return std::nullopt;
        open.push_back(node->index);
        map.nodes_.push_back(std::move(*node));
    }
    map.text_ = text;
    return map;
}

std::optional<UiNode> UiMap::First(const std::function<bool(const UiNode&)>& test) const
{
    for (const UiNode& node : nodes_)
        if (test(node))
            return node;
    return std::nullopt;
}

std::vector<UiNode> UiMap::FindAll(const std::function<bool(const UiNode&)>& test) const
{
    std::vector<UiNode> found;
    for (const UiNode& node : nodes_)
        if (test(node))
            found.push_back(node);
    return found;
}

std::optional<UiNode> UiMap::FindText(const std::string& text) const
{
    return First([&](const UiNode& n) { return n.text == text; });
}

std::optional<UiNode> UiMap::FindClass(const std::string& className) const
{
    return First([&](const UiNode& n) { return !n.item && n.className == className; });
}

std::optional<UiNode> UiMap::FindId(int id) const
{
    return First([&](const UiNode& n) { return !n.item && n.id == id; });
}

std::optional<UiNode> UiMap::FindWindow(const std::string& caption) const
{
    return First([&](const UiNode& n) { return n.depth == 0 && n.text == caption; });
}

// Index one past the node's subtree. With depths 0, 1, 2, 1, 0 it is 4 for node 0 and 3 for node
// 1.
int UiMap::End(const UiNode& node) const
{
    std::size_t end = std::size_t(node.index) + 1;
    while (end < nodes_.size() && nodes_[end].depth > node.depth)
        ++end;
    return int(end);
}

std::vector<UiNode> UiMap::Descendants(const UiNode& node) const
{
    return {nodes_.begin() + node.index + 1, nodes_.begin() + End(node)};
}

std::vector<UiNode> UiMap::Items(const UiNode& window) const
{
    std::vector<UiNode> items;
    for (int i = window.index + 1; i < End(window); ++i) {
        // A child window's items are its own.
        const UiNode& node = nodes_[std::size_t(i)];
        if (!node.item) {
            // Skips the child window's whole subtree; the loop's increment then lands on the node
            // after it.
            i = End(node) - 1;
            continue;
        }
        items.push_back(node);
    }
    return items;
}

std::optional<UiNode> UiMap::ItemText(const UiNode& window, const std::string& text) const
{
    for (const UiNode& item : Items(window))
        if (item.text == text)
            return item;
    return std::nullopt;
}

std::optional<UiNode> UiMap::Parent(const UiNode& node) const
{
    if (node.parent < 0)
        return std::nullopt;
    return nodes_[std::size_t(node.parent)];
}

const UiNode& UiMap::TopLevel(const UiNode& node) const
{
    // Starts from the stored node, not the argument, so the returned reference lives as long as
    // the map even when a copy is passed.
    const UiNode* top = &nodes_[std::size_t(node.index)];
    while (top->parent >= 0)
        top = &nodes_[std::size_t(top->parent)];
    return *top;
}

// Each text is looked for below the previous match first, then in the other top-level windows. The
// first match is final: there is no backtracking if a later text is not found.
std::optional<UiNode> UiMap::FindPath(const std::vector<std::string>& texts) const
{
    if (texts.empty())
        return std::nullopt;
    std::optional<UiNode> current = FindText(texts[0]);
    for (std::size_t i = 1; current && i < texts.size(); ++i) {
        // A copy, because current is cleared before the search that still needs the old node.
        const UiNode from = *current;
        current.reset();
        for (const UiNode& node : Descendants(from))
            if (node.text == texts[i]) {
                current = node;
                break;
            }
        if (current)
            continue;
        // The match's own top-level window is left out, so a same-named node elsewhere in it,
        // outside the subtree, does not count.
        const int fromTop = TopLevel(from).index;
        current = First([&](const UiNode& n) { return n.text == texts[i] && TopLevel(n).index != fromTop; });
    }
    return current;
}

std::optional<UiMap> UiMapFile::Read() const
{
    std::error_code error;
    if (!std::filesystem::exists(path_, error))
        return std::nullopt;
    return UiMap::Parse(ReadFileBytes(path_));
}

std::optional<UiMap> UiMapFile::WaitFor(const std::function<bool(const UiMap&)>& test,
                                        std::chrono::milliseconds limit) const
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Reading comes before the deadline check, so even a zero limit gets one try. A missing or
        // unparsable file just means another round.
        std::optional<UiMap> map = Read();
        if (map && test(*map))
            return map;
        if (std::chrono::steady_clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(kPollStep);
    }
}

// Strictly greater, so the map the caller already has does not satisfy the wait.
std::optional<UiMap> UiMapFile::WaitForSerialAfter(std::uint64_t serial, std::chrono::milliseconds limit) const
{
    return WaitFor([serial](const UiMap& map) { return map.Serial() > serial; }, limit);
}

}
