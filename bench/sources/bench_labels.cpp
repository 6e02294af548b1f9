// Reading DOT labels as they grow: the time per byte must stay flat in each
// syntax, broken markup included. Through cgraph's reader it does not for
// a long quoted string without backslashes (PlainUnbroken, Record): perf
// puts the time in cgraph's scanner, which (a flex scanner) reads 8 KiB at
// a time and scans the token read so far again after each piece, so such a
// string costs about its length squared over 16 KiB. A backslash (\l, \n)
// ends the scanner's token, so labels broken into lines stay linear.

#include <benchmark/benchmark.h>

#include "sources/LabelText.h"
#include "sources/Sources.h"

#include <string>

namespace {

enum Family { Plain, PlainUnbroken, Record, HtmlTable, HtmlBroken };

// A label of about `bytes` bytes from its family's repeated piece; the
// piece's index varies the text so that no two lines are the same. The
// broken markup still balances its < and >, as a DOT HTML string must.
std::string MakeLabel(Family family, std::size_t bytes) {
    std::string label = family == HtmlTable ? "<TABLE>" : "";
    for (std::size_t i = 0; label.size() < bytes; ++i) {
        const std::string text = "field " + std::to_string(i);
        switch (family) {
            case Plain: label += text + "\\l"; break;
            case PlainUnbroken: label += text + ", "; break;
            case Record: label += (i % 8 == 0 ? "{<p> " : "|") + text + (i % 8 == 7 ? "}|" : ""); break;
            case HtmlTable: label += "<TR><TD>" + text + " &amp; <B>" + text + "</B></TD></TR>"; break;
            case HtmlBroken: label += "<B>" + text + "</I><TD>&nbsp" + text + "<FONT COLOR=\"red>"; break;
        }
    }
    return label + (family == HtmlTable ? "</TABLE>" : "");
}

const lumgraph::LabelSyntax kSyntax[] = {lumgraph::LabelSyntax::Plain, lumgraph::LabelSyntax::Plain,
                                         lumgraph::LabelSyntax::Record, lumgraph::LabelSyntax::Html,
                                         lumgraph::LabelSyntax::Html};

void LabelLines(benchmark::State& state, Family family) {
    const std::string label = MakeLabel(family, static_cast<std::size_t>(state.range(0)));
    const lumgraph::LabelNames names{"g", "n"};
    for (auto _ : state) benchmark::DoNotOptimize(lumgraph::LabelLines(label, kSyntax[family], names));
    state.SetComplexityN(static_cast<benchmark::IterationCount>(label.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * label.size()));
}

// The same labels on a node of a DOT graph, read by cgraph first.
void DotNodeLabel(benchmark::State& state, Family family) {
    const std::string label = MakeLabel(family, static_cast<std::size_t>(state.range(0)));
    const bool html = family == HtmlTable || family == HtmlBroken;
    const std::string shape = family == Record ? "record" : "box";
    const std::string text =
        "digraph g { n [shape=" + shape + ", label=" + (html ? "<" + label + ">" : "\"" + label + "\"") + "] }";
    for (auto _ : state) benchmark::DoNotOptimize(lumgraph::LoadDotText(text, "bench.dot"));
    state.SetComplexityN(static_cast<benchmark::IterationCount>(text.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->RangeMultiplier(4)->Range(1 << 14, 1 << 22)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(LabelLines, Plain, Plain)->Apply(Sizes);
BENCHMARK_CAPTURE(LabelLines, PlainUnbroken, PlainUnbroken)->Apply(Sizes);
BENCHMARK_CAPTURE(LabelLines, Record, Record)->Apply(Sizes);
BENCHMARK_CAPTURE(LabelLines, HtmlTable, HtmlTable)->Apply(Sizes);
BENCHMARK_CAPTURE(LabelLines, HtmlBroken, HtmlBroken)->Apply(Sizes);
BENCHMARK_CAPTURE(DotNodeLabel, Plain, Plain)->Apply(Sizes);
BENCHMARK_CAPTURE(DotNodeLabel, PlainUnbroken, PlainUnbroken)->Apply(Sizes);
BENCHMARK_CAPTURE(DotNodeLabel, Record, Record)->Apply(Sizes);
BENCHMARK_CAPTURE(DotNodeLabel, HtmlTable, HtmlTable)->Apply(Sizes);
BENCHMARK_CAPTURE(DotNodeLabel, HtmlBroken, HtmlBroken)->Apply(Sizes);
