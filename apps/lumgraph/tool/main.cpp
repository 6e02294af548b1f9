// lumgraph: shows the neighbourhood of one object of a graph, drawn by the
// graph view library, as a picture.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <iostream>

#include "Commands.h"
#include "ImportCommand.h"
#include "LayoutCommand.h"
#include "Modules.h"
#include "ParseErrors.h"
#include "QORDiagnostics.h"
#include "ToolSupport.h"

namespace {

// A word the tool takes in any case, such as a layout's name; the commands
// see it in lower case.
const CLI::Validator kAnyCase(
    [](std::string& value) {
        // The unsigned char parameter keeps bytes above 127 from reaching tolower as negative
        // values, which is undefined behaviour.
        std::transform(value.begin(), value.end(), value.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // CLI11 takes an empty result as acceptance and other text as the error, so this validator
        // changes the value and never refuses it.
        return std::string();
    },
    "");

// An option whose empty value would mean the same as leaving it out.
CLI::Validator NonEmpty(const std::string& give) {
    // The lambda copies give because the validator is kept by the option and runs during parsing,
    // long after this call has returned.
    return CLI::Validator(
        [give](const std::string& value) { return value.empty() ? "the value is empty; give " + give : std::string(); },
        "");
}

// The library's diagnostics (a line per layout, say) are for whoever looks
// into how it works, so they are written only when asked for.
void AddVerboseFlag(CLI::App& command, bool& verbose) {
    // The flag writes through the reference, so verbose must outlive the parse.
    command.add_flag("--verbose", verbose,
                     "write the library's diagnostics, such as each layout's measures, to standard error");
}

// --active, --depth, --layout, --direction and --limit, as every command that shows a neighbourhood takes them.
void AddNeighbourhoodOptions(CLI::App& command, lumgraph::NeighbourhoodOptions& options) {
    // StartObject reads an empty name as no name given, so without this check `--active ""` would
    // quietly show the usual object.
    command
        .add_option("--active", options.active,
                    "the object to start on, by id or first text line (default: the source's usual one)")
        ->check(NonEmpty("an object's id or first text line, or leave --active out for the usual one"));
    // Any integer parses here; the rule that depth and limit are 0 or more is kept by
    // CheckNeighbourhoodOptions.
    command.add_option("--depth", options.depth, "how many links away to show on each side")->capture_default_str();
    // A transform rather than a check, because the lowered text must replace what was typed:
    // "Force" is stored as "force", the spelling the later comparisons expect.
    command.add_option("--layout", options.layout, "layered or force, in any case")
        ->transform(kAnyCase)
        ->capture_default_str();
    // Kept as typed, with no lowering here; CheckNeighbourhoodOptions and ViewDirection interpret
    // it.
    command.add_option("--direction", options.direction,
                       "layered: TB, LR, BT or RL, in any case (default: the graph's rankdir, else TB); the force "
                       "layout has none");
    command
        .add_option("--limit", options.limit,
                    "the most neighbours shown per side of a node before \"+N more\" (0: all)")
        ->capture_default_str();
}

// The options shared by render and replay, which both end in a picture file. The view command
// takes the neighbourhood options alone, as it opens a window.
void AddViewOptions(CLI::App& command, lumgraph::ViewOptions& options) {
    AddNeighbourhoodOptions(command, options);
    command.add_flag("--dark", options.dark, "a dark background");
    command.add_option("-o,--output", options.output, "the picture to write: .png, .svg or .pdf")
        ->capture_default_str();
}

CLI::App* AddViewCommand(CLI::App& app, lumgraph::WindowOptions& options) {
    CLI::App* command = app.add_subcommand("view", "explore the graph in a window (needs a display)");
    command->add_option("graph", options.graph, "the graph (default @sample)");
    AddNeighbourhoodOptions(*command, options);
    command->add_flag("--no-animation", options.noAnimation, "jump to a new active node at once");
    // capture_default_str copies the variable's present value into the help text, so defaults have
    // to be set before the option is added.
    command->add_option("--size", options.size, "the window's first size, WIDTHxHEIGHT")->capture_default_str();
    command->add_option("--record", options.record, "save the journal of clicks and tooltips as you work")
        ->check(NonEmpty("the journal file to write"));
    command->add_option("--replay", options.replay, "play a journal back in the window at its recorded pace")
        ->check(NonEmpty("the journal file to play"));
    command->add_option("--trace", options.trace, "write a line per frame, tooltip and replayed entry (for tests)")
        ->check(NonEmpty("the trace file to write"));
    command->add_option("--snapshot", options.snapshot, "write a PNG of the window when it closes")
        ->check(NonEmpty("the PNG file to write"));
    return command;
}

// Runs a command of a module, loading the module first; a module that
// cannot be loaded is an internal error (status 1).
template <class Module, class Options>
int InModule(const Module& (*load)(), int (*Module::*entry)(const Options&), const Options& options) {
    // Two results are kept apart: loading is what Guarded makes of an exception, status is what
    // the command returned. If the command returns 2, loading is 0 and 2 comes back; if the load
    // throws a std::runtime_error, status stays 0 and loading gives 1.
    int status = 0;
    // The entry is a pointer to a member that is itself a function pointer, so `.*` fetches the
    // function from the loaded module's table and the call follows. The load happens inside the
    // guard, so its failure is reported like any other error.
    const int loading = lumgraph::Guarded([&] { status = (load().*entry)(options); });
    return loading != 0 ? loading : status;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "lumgraph: draws the neighbourhood of one object of a graph.\n"
        "GRAPH is a .dot/.gv or .json file, @sample (a small process plant, the default) or @debian (the packages "
        "installed on this machine); layout and import also take a store that import wrote (an SQLite file or a "
        "postgresql:// URL).\n"
        "Example: lumgraph render @debian --active libc6 --depth 1 -o libc6.svg"};
    // Exactly one command must be given; a line without one ends in the ParseError branch below.
    // The final return relies on this.
    app.require_subcommand(1);

    // CLI11 stores references to the fields of this and the other option structs, so they live in
    // main, through both the parse and the command's run.
    lumgraph::RenderOptions render;
    CLI::App* renderCommand = app.add_subcommand("render", "draw the neighbourhood of an object");
    // Not required: when the word is left out the field keeps its default.
    renderCommand->add_option("graph", render.graph, "the graph (default @sample)");
    AddViewOptions(*renderCommand, render);
    renderCommand->add_option("--click", render.clicks, "click an object's box before drawing (repeatable)");
    renderCommand->add_option("--record", render.record, "save the clicks as a journal for `lumgraph replay`")
        ->check(NonEmpty("the journal file to write"));

    lumgraph::ReplayOptions replay;
    CLI::App* replayCommand = app.add_subcommand("replay", "play a journal of clicks and tooltips back, then draw");
    // Positional words are filled in the order they are added, so the required journal must come
    // before the optional graph: in `replay clicks.json @debian` the first word is the journal.
    replayCommand->add_option("journal", replay.journal, "the journal")
        ->required()
        ->check(NonEmpty("the journal file to play"));
    replayCommand->add_option("graph", replay.graph, "the graph it was recorded on (default @sample)");
    AddViewOptions(*replayCommand, replay);

    lumgraph::LayoutOptions layout;
    CLI::App* layoutCommand =
        app.add_subcommand("layout", "lay out every object of a graph and write Graphviz's plain format");
    // Required here, unlike in render, replay and view, so a bare `lumgraph layout` is a usage
    // error rather than a layout of the sample.
    layoutCommand->add_option("graph", layout.graph, "the graph")->required();
    layoutCommand->add_option("--algorithm", layout.algorithm, "layered or force, in any case")
        ->transform(kAnyCase)
        ->capture_default_str();
    layoutCommand->add_option("--node-gap", layout.nodeGap, "layered: least gap between boxes in a layer, in points")
        ->capture_default_str();
    layoutCommand->add_option("--layer-gap", layout.layerGap, "layered: gap between layers, in points")
        ->capture_default_str();
    layoutCommand->add_option("--direction", layout.direction,
                              "layered: TB, LR, BT or RL, in any case (default: the graph's rankdir, else TB); the "
                              "force layout has none");
    layoutCommand->add_option("-o,--output", layout.output, "the file to write (- for standard output)")
        ->capture_default_str();

    lumgraph::WindowOptions window;
    CLI::App* viewCommand = AddViewCommand(app, window);

    lumgraph::ImportOptions import;
    CLI::App* importCommand =
        app.add_subcommand("import", "write a graph into a store that the other commands read piece by piece");
    importCommand->add_option("graph", import.graph, "the graph")->required();
    // The output has no default, so a store is written just where the user names one.
    importCommand
        ->add_option("-o,--output", import.output, "the store to write: an SQLite file, or a postgresql:// URL")
        ->required()
        ->check(NonEmpty("a file or a postgresql:// URL"));
    // A flag, so replacing an existing store has to be asked for.
    importCommand->add_flag("--replace", import.replace, "replace the store already there");

    // One variable behind all six flags: `lumgraph --verbose render` and `lumgraph render
    // --verbose` set the same thing. A command added later must join the list below to accept it.
    bool verbose = false;
    // Before the command's name as well as after it.
    for (CLI::App* command : {&app, renderCommand, replayCommand, layoutCommand, viewCommand, importCommand}) {
        AddVerboseFlag(*command, verbose);
    }

    // The help exceptions derive from ParseError in CLI11, so their handlers must stand first;
    // otherwise a request for help would be reported as an error with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Prints the help text and gives status 0.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Written here instead of through app.exit, to give the tool's own wording and the status
        // 2 that Guarded uses for bad input.
        std::cerr << lumgraph::ParseErrorMessage(app, e);
        return 2;
    }
    // Replaces the sink with one that discards each line. It has to happen before a command runs,
    // or the first diagnostics would still appear.
    if (!verbose) QORSetDiagnosticSink([](std::string_view) {});
    using lumgraph::DrawModule;
    using lumgraph::WindowModule;
    if (renderCommand->parsed()) return InModule(lumgraph::LoadDrawModule, &DrawModule::render, render);
    // layout and import are called directly rather than through InModule, so starting them does
    // not load a drawing module here.
    if (layoutCommand->parsed()) return lumgraph::RunLayout(layout);
    if (viewCommand->parsed()) return InModule(lumgraph::LoadWindowModule, &WindowModule::view, window);
    if (importCommand->parsed()) return lumgraph::RunImport(import);
    // With exactly one command required and the other four ruled out, replay is what remains. A
    // new command needs its own test above this line, or it would run replay with empty options.
    return InModule(lumgraph::LoadDrawModule, &DrawModule::replay, replay);
}
