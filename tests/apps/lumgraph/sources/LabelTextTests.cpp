/*
 * Checks the label readers directly on strings, without a graph around them. PlainLabelLines,
 * RecordLabelLines and HtmlLabelLines each turn a label into its lines of text, LabelLines picks
 * among the three by syntax, and JoinedLines puts lines back together. The plain and record
 * readers also take the LabelNames from which escapes such as \N and \G are filled in. Broken
 * input is expected to give whatever text can be read, not an error.
 */
#include "sources/LabelText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lumgraph::LabelNames;
using Lines = std::vector<std::string>;

namespace {

struct Case {
    std::string label;
    Lines lines;
};

// With a node but no edge given, \E, \T and \H have nothing to stand for and come out as the bare
// letters.
const LabelNames kNodeNames{"plant", "p12"};
// The reverse: no node name, so \N comes out as N. The edge holds tail, head and whether it is
// directed, and that flag chooses between "->" and "--" in \E.
const LabelNames kEdgeNames{"plant", std::nullopt, LabelNames::Edge{"p12", "v3", true}};

}  // namespace

TEST(PlainLabels, BreakAtEachLineEscapeAndExpandTheNodesNames) {
    // A break closes the line before it: "a\n\n" closes a and then an empty line, giving two
    // lines, while "\nb" starts with an empty one. An empty label still gives one empty line,
    // where the record and HTML readers give none. An escape without a meaning loses its
    // backslash, as \x gives x, but a lone backslash at the very end is kept.
    const Case cases[] = {
        {R"(a\nb)", {"a", "b"}},
        {R"(a\lb\l)", {"a", "b"}},
        {R"(a\rb\r)", {"a", "b"}},
        {R"(left\lcentre\nright\r)", {"left", "centre", "right"}},
        {R"(a\n\nb)", {"a", "", "b"}},
        {R"(a\n\n)", {"a", ""}},
        {R"(\nb)", {"", "b"}},
        {"", {""}},
        {R"(\N on \G)", {"p12 on plant"}},
        {R"(back\\slash \"quoted\")", {"back\\slash \"quoted\""}},
        {R"(\x\{\|)", {"x{|"}},
        {R"(\E \T \H)", {"E T H"}},
        {"trailing\\", {"trailing\\"}},
        {"Pumpe \xc3\xbc\\n\xc3\xa4", {"Pumpe \xc3\xbc", "\xc3\xa4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lumgraph::PlainLabelLines(c.label, kNodeNames), c.lines) << c.label;
}

TEST(PlainLabels, ExpandAnEdgesNamesByItsDirection) {
    const LabelNames undirected{"net", std::nullopt, LabelNames::Edge{"a", "b", false}};
    const Case cases[] = {
        {R"(\E)", {"p12->v3"}},
        {R"(from \T to \H\nin \G)", {"from p12 to v3", "in plant"}},
        {R"(\N)", {"N"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lumgraph::PlainLabelLines(c.label, kEdgeNames), c.lines) << c.label;
    EXPECT_EQ(lumgraph::PlainLabelLines(R"(\E)", undirected), Lines{"a--b"});
}

TEST(RecordLabels, GiveEachFieldsTextInReadingOrder) {
    const Case cases[] = {
        {"<f0> left|<f1> middle|<f2> right", {"left", "middle", "right"}},
        {R"(hello\nworld |{ b |{c|<here> d|e}| f}| g | h)", {"hello", "world", "b", "c", "d", "e", "f", "g", "h"}},
        {R"(Decl|{name|access|decl\lflags\l})", {"Decl", "name", "access", "decl", "flags"}},
        {"{<n> n14 | 719 |<p> }", {"n14", "719"}},
        {"<f0> |<f1> | | {} |", {}},
        {R"(a \| b|\{ x \}|\<key\>)", {"a | b", "{ x }", "<key>"}},
        {"  two   spaces  ", {"two spaces"}},
        {R"(hard\ \ |\ lead)", {"hard  ", " lead"}},
        {R"(\N of \G|x\\y)", {"p12 of plant", "x\\y"}},
        {"plain", {"plain"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lumgraph::RecordLabelLines(c.label, kNodeNames), c.lines) << c.label;
}

TEST(RecordLabels, ReadBrokenStructureAsFarAsItGoes) {
    // Missing closing braces and surplus ones are both tolerated. A port that is never closed
    // loses its text but ends at the next bar, so x is still read; a stray ">" is dropped.
    const Case cases[] = {
        {"{a|{b|c", {"a", "b", "c"}}, {"a}}|b}", {"a", "b"}}, {"<open port|x", {"x"}}, {"<p>", {}}, {"a>b", {"ab"}},
        {"a|\\", {"a", "\\"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lumgraph::RecordLabelLines(c.label, kNodeNames), c.lines) << c.label;
}

TEST(HtmlLabels, KeepTheTextBreakingAtBrAndCells) {
    // Breaks separate lines, so the empty line in "a<BR/><BR/>b" counts but a final break adds
    // nothing. Cells that hold no text, or only an image, give no line. Tabs and line breaks in
    // the source count as blanks and shrink with them.
    const Case cases[] = {
        {"<B>bold</B> and <I>italic</I>", {"bold and italic"}},
        {"one<BR/>two<br>three<Br ALIGN=\"LEFT\"/>four", {"one", "two", "three", "four"}},
        {"a<BR/><BR/>b", {"a", "", "b"}},
        {"a<BR/>", {"a"}},
        {"<TABLE><TR><TD>x</TD><TD>y</TD></TR><TR><TD>z</TD></TR></TABLE>", {"x", "y", "z"}},
        {"<TABLE><TR><TD>a<BR/>b</TD><TD></TD><TD><IMG SRC=\"i.png\"/></TD><TD>c</TD></TR></TABLE>", {"a", "b", "c"}},
        {"<TABLE><TR><TD><TABLE><TR><TD>in</TD></TR></TABLE></TD><TD>out</TD></TR></TABLE>", {"in", "out"}},
        {"<TABLE><TR><TD>up</TD></TR><HR/><TR><TD>down</TD></TR></TABLE>", {"up", "down"}},
        {"  spread \n  over\tlines  ", {"spread over lines"}},
        {"<FONT COLOR=\"red\" POINT-SIZE=\"8\">x<SUB>2</SUB></FONT>", {"x2"}},
        {"<!-- note -->shown", {"shown"}},
        {"", {}},
        {"<TABLE><TR><TD></TD></TR></TABLE>", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(lumgraph::HtmlLabelLines(c.label), c.lines) << c.label;
}

TEST(HtmlLabels, DecodeEntities) {
    // Numbers may be decimal or hexadecimal: &#65; is A, &#x42; is B. &nbsp; becomes the bytes c2
    // a0 and isn't treated as a blank to shrink; its literal is split so that the b isn't read as
    // another hex digit.
    const Case cases[] = {
        {"A &amp; B", {"A & B"}},
        {"&lt;tag&gt;", {"<tag>"}},
        {"&quot;q&quot; &apos;a&apos;", {"\"q\" 'a'"}},
        {"&#65;&#x42;&#x63;", {"ABc"}},
        {"a&nbsp;b",
         {"a\xc2\xa0"
          "b"}},
        {"&copy; &deg; &eacute; &mdash;", {"\xc2\xa9 \xc2\xb0 \xc3\xa9 \xe2\x80\x94"}},
        {"&#8364; &#x20AC;", {"\xe2\x82\xac \xe2\x82\xac"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lumgraph::HtmlLabelLines(c.label), c.lines) << c.label;
}

TEST(HtmlLabels, GiveReadableTextForBrokenMarkup) {
    // An unknown entity, a bare "&" and a "<" that opens no tag stay as text. A tag cut off by the
    // end of the label, or by a quote left open, swallows the rest. Breaks with no text around
    // them give no lines at all.
    const Case cases[] = {
        {"<B>never closed", {"never closed"}},
        {"closed</B> never opened", {"closed never opened"}},
        {"<TABLE><TR><TD>a<TD>b</TABLE>", {"a", "b"}},
        {"<B><I>crossed</B></I> tags", {"crossed tags"}},
        {"<TD>cell outside a table</TD>", {"cell outside a table"}},
        {"a &unknown; b & c", {"a &unknown; b & c"}},
        {"x < y", {"x < y"}},
        {"<FONT COLOR=\"red>open quote", {}},
        {"<BR", {}},
        {"<BR/><BR/>", {}},
        {"a <", {"a <"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lumgraph::HtmlLabelLines(c.label), c.lines) << c.label;
}

TEST(HtmlLabels, ReadNestingUpToTheReadersDepthAndStopBeyond) {
    // The tags are opened and never closed, so the depth at the text equals the number of tags:
    // 200 for the first check, and three per round, 60,000 in all, for the tables. Beyond the
    // limit the reader must return the text it has so far, "before", and not run out of stack.
    const auto nested = [](const std::string& open, int depth, const std::string& text) {
        std::string markup = "before";
        for (int i = 0; i < depth; ++i) markup += open;
        return markup + text;
    };
    EXPECT_EQ(lumgraph::HtmlLabelLines(nested("<B>", 200, " deep")), Lines{"before deep"});
    EXPECT_EQ(lumgraph::HtmlLabelLines(nested("<B>", 100000, " deep")), Lines{"before"});
    EXPECT_EQ(lumgraph::HtmlLabelLines(nested("<TABLE><TR><TD>", 20000, "core")), Lines{"before"});
}

// A label of a megabyte in each syntax: all of its text, line by line.
TEST(LabelLines, ReadAMegabyteLabelWhole) {
    // The count is barely enough: each line adds "line ", its number and a two-character escape,
    // 1,068,890 bytes in total against the 1,048,576 asserted below.
    constexpr int kLines = 90000;
    std::string plain;
    std::string record;
    std::string html = "<TABLE>";
    Lines expected;
    for (int i = 0; i < kLines; ++i) {
        const std::string text = "line " + std::to_string(i);
        expected.push_back(text);
        // This appends a backslash and an n, the label's own escape, not a line break.
        plain += text + "\\n";
        record += (i == 0 ? "<p0> " : "|<p> ") + text;
        html += "<TR><TD>" + text + "</TD></TR>";
    }
    html += "</TABLE>";
    ASSERT_GT(plain.size(), std::size_t{1} << 20);
    EXPECT_EQ(lumgraph::LabelLines(plain, lumgraph::LabelSyntax::Plain, kNodeNames), expected);
    EXPECT_EQ(lumgraph::LabelLines(record, lumgraph::LabelSyntax::Record, kNodeNames), expected);
    EXPECT_EQ(lumgraph::LabelLines(html, lumgraph::LabelSyntax::Html, kNodeNames), expected);
    // One line of a full megabyte, since the cases above are long only through their number of
    // lines.
    const std::string oneLine(std::size_t{1} << 20, 'x');
    EXPECT_EQ(lumgraph::HtmlLabelLines("<B>" + oneLine + "</B>"), Lines{oneLine});
}

TEST(LabelLines, JoinWithTheSeparatorBetweenLinesOnly) {
    EXPECT_EQ(lumgraph::JoinedLines({"a", "", "b"}, " "), "a  b");
    EXPECT_EQ(lumgraph::JoinedLines({"one"}, "\n"), "one");
    EXPECT_EQ(lumgraph::JoinedLines({}, "\n"), "");
}
