/*
 * Turns the command-line arguments into an Options value or throws a UsageError that carries the
 * text for the user. A request for help or the version is looked for first and ends the parsing.
 * Otherwise one pass over the arguments stores the project path and hands each option with its
 * value to a chain of small functions, which refuse bad words as they meet them. Rules about
 * combinations wait until the pass is over, because options may come in any order. A repeated
 * option replaces the earlier value, while a second project path is an error.
 */
#include "cli/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

namespace cli {

// One string built from adjacent literals, so each line needs its own \n. The command prints it
// with fputs, which is why the percent signs stand single; printf would read them as conversions.
// The option names, defaults and allowed words are written out by hand here and have to be changed
// together with the checks below.
const char* const kUsage =
    "Usage: kalmeno-calc PROJECT.ini [OPTION]...\n"
    "\n"
    "Opens PROJECT.ini as the window's \"Открыть\" does, runs the Calculate command\n"
    "and writes the report to standard output.\n"
    "\n"
    "  --variant min|max|both    common equipment: smallest (default) or largest size;\n"
    "                            both: the two side by side (with --format summary\n"
    "                            or results-json)\n"
    "  --ratio TEXT              diameter-to-height ratio of the apparatus, typed as in\n"
    "                            the window (default 0.5 with the decimal separator)\n"
    "  --decimal-separator SEP   ',' or '.'; default: that of the locale (LC_ALL,\n"
    "                            LC_NUMERIC, LANG), ',' where none names a real\n"
    "                            locale (unset, C, POSIX, C.UTF-8)\n"
    "  --format FORMAT           text (default), jsonl, rtf, html; pdf or odt: the\n"
    "                            window's export of the report; summary: the batch\n"
    "                            size, cycle time and stage durations per product and\n"
    "                            the year's plan; results-json: the same as one JSON\n"
    "                            document\n"
    "  --chart FILE.svg          also write the batch-cycle chart (needs a solution)\n"
    "  --design-study            instead of the report: every apparatus of the series\n"
    "                            as a design of its own (see below); --format text\n"
    "                            (a table) or study-json\n"
    "  --batches entered|largest batch sizes of each design: as entered, or the\n"
    "                            largest that every vessel holds: the apparatus\n"
    "                            and the largest input and additive tanks (default)\n"
    "  --cost-a A, --cost-b B    cost of one apparatus a V^b (b 0.6 by default),\n"
    "                            numbers with the decimal separator in use;\n"
    "                            a finite, above zero, b finite, not below zero\n"
    "  --max-parallel M          at most M apparatus in parallel, 1 to 1000\n"
    "                            (default 4)\n"
    "  --write-candidates DIR    also write each design as DIR/apparatus-K.ini\n"
    "                            (DIR and its missing parents are made)\n"
    "  --help                    show this help\n"
    "  --version                 show the version\n"
    "\n"
    "Exit status: 0 when the calculation ran to its end (dead ends in red included),\n"
    "1 when a message or an error ended it or the chart could not be written, 2 for\n"
    "a bad command line or a project file that cannot be read. The text of a message\n"
    "or an error that ended it also goes to standard error.\n"
    "\n"
    "The year's plan: a project with a [Plan] section (Fund, the effective working\n"
    "time in hours per year, and 1_N, product N's annual output in tonnes) gets\n"
    "batches per year n = ceil(1000 Q / B), hours n T per product, the plant load\n"
    "and whether the plan fits, at the end of the report and after the summary.\n"
    "MaxLoad (a percentage above 0, at most 100; 100 when not given) is the share\n"
    "of the fund one apparatus may work. N apparatus in parallel share the\n"
    "batches but each has every changeover: N is the fewest for which\n"
    "sum n (T + aux) / N + sum k c stays within MaxLoad % of the fund; the plan\n"
    "fits when N is 1, its reserve is that limit minus the hours of one apparatus.\n"
    "\n"
    "--format results-json writes one JSON document, numbers at full precision\n"
    "with a decimal point whatever the locale:\n"
    "  {\"variants\": [{\"variant\": \"min\"|\"max\", \"solved\": BOOL,\n"
    "    \"ending\": \"solved\"|\"noSolution\"|\"deadEnd\"|\"message\"|\"error\",\n"
    "    \"text\": TEXT or null, \"iteration\": N,\n"
    "    \"equipment\": {\"apparatus\": {\"V\", \"m\"}, \"inputTank\": {\"D\", \"H\", \"V\"},\n"
    "                  \"additiveTank\": {\"D\", \"H\", \"V\"}},\n"
    "    \"products\": [{\"number\", \"batchSize\" (kg), \"cycleHours\",\n"
    "      \"stageSeconds\": {\"inputLoading\", \"additiveLoading\", \"heating\",\n"
    "                       \"reaction\", \"cooling\", \"unloading\"},\n"
    "      \"plan\": {\"annualOutput\", \"batches\", \"hours\", \"share\"} or null}],\n"
    "    \"plan\": {\"fund\", \"hours\", \"load\", \"reserve\", \"fits\",\n"
    "             \"parallelApparatus\"} or null\n"
    "    [, \"planRefusal\": {\"text\": TEXT, \"input\": {\"field\": \"fund\"|\"output\"|\n"
    "                     \"maxLoad\"|\"auxiliary\"|\"changeover\"|\"campaigns\"|\n"
    "                     \"steamHeat\"|\"waterRise\", \"product\": N or null}\n"
    "                     or null}]}]}\n"
    "One variant, or two with --variant both (min first). share and load are\n"
    "fractions of the fund; parallelApparatus is N above, or null when the\n"
    "changeovers alone pass the limit (then \"fits\" is false and \"text\" says so).\n"
    "A product left out of the plan, and every product and variant of a project\n"
    "without a plan, has \"plan\": null; a variant without a solution has\n"
    "\"solved\": false and no products. \"text\" is the message or error that\n"
    "ended the calculation, or the red lines that stopped it (null when solved,\n"
    "unless no count of apparatus makes the plan).\n"
    "\"planRefusal\" comes only with a plan that is set but was refused: its text\n"
    "and the input at fault (\"product\" from 1, null for the inputs of the whole\n"
    "plan), or \"input\": null when the plan's numbers are too large to compute.\n"
    "\n"
    "The design study (--design-study): for each apparatus K of the series a\n"
    "candidate project, the series narrowed to apparatus K alone (count 2, both\n"
    "columns K's V and m) and, with --batches largest, each batch size set to\n"
    "the smallest of: the apparatus, (upper - 0.00001) V / index with the\n"
    "larger of the step material index as rounded and unrounded; the input\n"
    "tank, (upper - 0.00001) Vmax density / Вх/Вых; the additive tank, the\n"
    "same with its density and Доб/Вых (Vmax: the largest tank of the series,\n"
    "upper: each vessel's upper fill factor), rounded down to 5 decimals and\n"
    "lowered further where a stream's volume rounded to 5 decimals would pass\n"
    "a limit. The vessel that sets it is the product's limitedBy. Each is\n"
    "calculated as the report's Calculate would (which may correct a batch\n"
    "further); with the year's plan it gets the plan's N apparatus in parallel\n"
    "and the cost N a V^b. Recommended: among the solved candidates with\n"
    "N <= M, the cheapest; without a cost law the fewest apparatus, then the\n"
    "smallest V; ties go to the earlier column; the runner-up is the next by\n"
    "the same rule. Without a plan nothing is recommended. The margin: one\n"
    "apparatus's hours and its reserve (negative: shortfall) with N and with\n"
    "N - 1, and the headroom, the largest factor on every output (in steps of\n"
    "0.001) with which N still make the plan. Utilities: steam and water per\n"
    "year, and N times the largest product's peak heating and cooling, kW.\n"
    "Options here override the project's [Study] section (Rule, CostA, CostB,\n"
    "MaxParallel). --format study-json writes:\n"
    "  {\"rule\": \"largest\"|\"entered\", \"variant\": \"min\"|\"max\",\n"
    "   \"cost\": {\"a\", \"b\"} or null, \"maxParallel\": M,\n"
    "   \"candidates\": [{\"column\": K, \"apparatus\": {\"V\", \"m\"},\n"
    "     \"ending\", \"text\", \"iteration\", \"enteredBatchSizes\": [...],\n"
    "     \"products\": [{\"number\", \"batchSize\", \"limitedBy\", \"cycleHours\"}],\n"
    "     \"plan\": {\"hours\", \"load\", \"reserve\", \"fits\",\n"
    "              \"parallelApparatus\"} or null,\n"
    "     \"margin\": {\"withPlan\": UNITS, \"oneFewer\": UNITS or null,\n"
    "                \"headroom\"} or null,\n"
    "     \"utilities\": {\"steamTonnes\", \"waterTonnes\", \"peakHeatingKW\",\n"
    "                   \"peakCoolingKW\"} or null,\n"
    "     \"cost\": N a V^b or null, \"meetsPlan\": BOOL, \"recommended\": BOOL,\n"
    "     \"runnerUp\": BOOL}]}\n"
    "  UNITS: {\"apparatus\", \"hoursPerApparatus\", \"reserve\", \"reserveShare\"}\n"
    "enteredBatchSizes are the candidate project's own batch sizes. limitedBy is\n"
    "\"apparatus\", \"inputTank\" or \"additiveTank\" (null with --batches entered);\n"
    "headroom is null when the outputs may grow without bound; reserveShare is\n"
    "the reserve over the fund.\n";

namespace {

// The names that take a value, and the gate in front of applyOption. A name added here also needs
// a branch there or in applyStudyOption, since applyOption treats whatever it does not recognise
// as --format. --design-study is absent because it stands alone and takes no value.
const std::vector<std::string_view> kValueOptions = {
    "--variant", "--ratio",  "--decimal-separator", "--format",          "--chart", "--batches",
    "--cost-a",  "--cost-b", "--max-parallel",      "--write-candidates"};

// Both flags are set on each call, so the last --variant wins as a whole: both followed by max
// leaves bothVariants false and searchMaxApp true. With both, searchMaxApp is false.
void variantFrom(Options& options, const std::string& value) {
    if (value != "min" && value != "max" && value != "both") {
        throw UsageError{"--variant must be min, max or both, not '" + value + "'"};
    }
    options.searchMaxApp = value == "max";
    options.bothVariants = value == "both";
}

// The whole string is compared, so an empty or longer value is refused and value[0] is the entire
// value when it is returned.
char separatorFrom(const std::string& value) {
    if (value == "," || value == ".") {
        return value[0];
    }
    throw UsageError{"--decimal-separator must be ',' or '.', not '" + value + "'"};
}

// Report formats are looked up first, and a null result passes the name on to the outputs that are
// not reports. That second path leaves reportFormat as it was: html followed by summary ends with
// format Summary and reportFormat still at html. Code that reads reportFormat must therefore look
// at format first.
void formatFrom(Options& options, const std::string& value) {
    if (const reportdoc::ReportFormat* report = reportdoc::reportFormatNamed(value)) {
        options.format = Format::Report;
        options.reportFormat = report;
        return;
    }
    // Static, so the table is built once; the names point to literals that live as long as the
    // program.
    static const std::pair<std::string_view, Format> kOtherOutputs[] = {
        {"summary", Format::Summary},
        {"results-json", Format::ResultsJson},
        {"study-json", Format::StudyJson}};
    for (const auto& [name, format] : kOtherOutputs) {
        if (value == name) {
            options.format = format;
            return;
        }
    }
    // The list in this message is typed by hand and does not follow the table above, so a new
    // format has to be added to both.
    throw UsageError{
        "--format must be text, jsonl, rtf, html, pdf, odt, summary, results-json or "
        "study-json, not '" +
        value + "'"};
}

// The word is checked here but handed on as text.
std::string batchesFrom(const std::string& value) {
    if (value != "entered" && value != "largest") {
        throw UsageError{"--batches must be entered or largest, not '" + value + "'"};
    }
    return value;
}

// Only an empty name is refused, which is what --write-candidates= would give. Nothing is looked
// up or created on disk at this point.
std::string candidatesFolderFrom(const std::string& value) {
    if (value.empty()) {
        throw UsageError{"--write-candidates needs a folder"};
    }
    return value;
}

// The options of the design study; false for any other name.
bool applyStudyOption(Options& options, std::string_view name, const std::string& value) {
    if (name == "--batches") {
        options.batches = batchesFrom(value);
    } else if (name == "--cost-a") {
        // Kept as typed, because the number is written with the decimal separator in use and a
        // later argument may still set that separator.
        options.costA = value;
    } else if (name == "--cost-b") {
        options.costB = value;
    } else if (name == "--max-parallel") {
        // Also stored as text: the range from 1 to 1000 is not checked while parsing.
        options.maxParallel = value;
    } else if (name == "--write-candidates") {
        options.candidatesFolder = candidatesFolderFrom(value);
    } else {
        // Tells applyOption that the name is still to be handled; true means that the value has
        // been stored.
        return false;
    }
    return true;
}

// The name must already have passed isValueOption. Study options are tried first, then the others
// by name.
void applyOption(Options& options, std::string_view name, const std::string& value) {
    if (applyStudyOption(options, name, value)) {
        return;
    }
    if (name == "--variant") {
        variantFrom(options, value);
    } else if (name == "--chart") {
        options.chartPath = value;
    } else if (name == "--ratio") {
        // Stays as typed, since the command copies it into the form's ratio field just as a user
        // would fill it in.
        options.ratio = value;
    } else if (name == "--decimal-separator") {
        options.decimalSeparator = separatorFrom(value);
    } else {
        // The one name left is --format, and that holds only as long as each other entry of
        // kValueOptions has a branch above or in applyStudyOption.
        formatFrom(options, value);
    }
}

// Names must match in full: a shortened --form is not taken for --format and ends as an unknown
// option.
bool isValueOption(std::string_view name) {
    return std::find(kValueOptions.begin(), kValueOptions.end(), name) != kValueOptions.end();
}

// Asks whether a setting was given, not what it holds, so --cost-a= with an empty value counts as
// well.
bool anyStudySetting(const Options& options) {
    return options.batches || options.costA || options.costB || options.maxParallel ||
           options.candidatesFolder;
}

// Works in both directions: study settings are refused without --design-study, and with it the
// outputs and options that do not suit a study are refused. It needs the finished Options, because
// --design-study may be the last argument.
void checkStudyOptions(const Options& options) {
    if (!options.designStudy) {
        if (anyStudySetting(options) || options.format == Format::StudyJson) {
            throw UsageError{
                "--batches, --cost-a, --cost-b, --max-parallel, --write-candidates and "
                "--format study-json go with --design-study only"};
        }
        // An ordinary run ends here; the rules below concern the study alone.
        return;
    }
    // The text report counts as allowed because it is the default, so --design-study without
    // --format passes and gives the table.
    if (!isTextReport(options) && options.format != Format::StudyJson) {
        throw UsageError{"--design-study goes with --format text or study-json only"};
    }
    if (options.bothVariants || options.chartPath) {
        throw UsageError{"--design-study takes one variant and no --chart"};
    }
}

}  // namespace

bool isTextReport(const Options& options) {
    // The order of the two tests matters: reportFormat is followed only when the output is a
    // report, and it must not be null then.
    return options.format == Format::Report && options.reportFormat->name == "text";
}

Options parseOptions(const std::vector<std::string>& args) {
    Options options;
    // The whole list is searched before anything else is judged, so help is given even beside
    // mistakes: --format bogus --help shows the help instead of an error. The word also counts
    // where it stands as the value of another option.
    if (std::find_if(args.begin(), args.end(), [](const std::string& arg) {
            return arg == "--help" || arg == "-h";
        }) != args.end()) {
        options.help = true;
        // Returns without a project path, so the caller has to look at help and version before it
        // uses the path.
        return options;
    }
    // Searched after help, so help wins when both are given.
    if (std::find(args.begin(), args.end(), "--version") != args.end()) {
        options.version = true;
        return options;
    }
    // A flag of its own rather than a test for an empty path, because an empty argument is
    // accepted as the path and must still count as one.
    bool havePath = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone dash are taken as the project path. A file whose name
        // begins with a dash has to be given as ./-name.ini, or it would be read as an option.
        if (arg.size() < 2 || arg[0] != '-') {
            if (havePath) {
                throw UsageError{"only one project file may be given, not also '" + arg + "'"};
            }
            options.projectPath = arg;
            havePath = true;
            continue;
        }
        // The whole argument is compared, so --design-study=yes does not match and ends below as
        // an unknown option.
        if (arg == "--design-study") {
            options.designStudy = true;
            continue;
        }
        // Only the first equals sign splits, so --chart=a=b.svg gives the value a=b.svg. Without
        // one, find returns npos and substr yields the whole argument as the name.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // Checked before a value is taken, so a mistyped last option is reported as unknown and
        // not as lacking a value.
        if (!isValueOption(name)) {
            throw UsageError{"unknown option '" + name + "'"};
        }
        // With an equals sign the value may be empty: --ratio= stores an empty text, while a bare
        // --ratio at the end is an error.
        if (equals != std::string::npos) {
            applyOption(options, name, arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            // The increment makes the loop skip the value, which would otherwise be read as a
            // project path or an option. The next argument is taken whatever it looks like: in
            // --chart --ratio the chart file is named --ratio.
            applyOption(options, name, args[++i]);
        } else {
            throw UsageError{name + " needs a value"};
        }
    }
    if (!havePath) {
        throw UsageError{"no project file given"};
    }
    // Tested after the loop because --format may follow --variant. --variant both alone is
    // refused, since the default output is the text report.
    if (options.bothVariants && options.format != Format::Summary &&
        options.format != Format::ResultsJson) {
        throw UsageError{"--variant both goes with --format summary or results-json only"};
    }
    // Reached with both variants only for summary and results-json; with another format the rule
    // above has already ended the parsing.
    if (options.bothVariants && options.chartPath) {
        throw UsageError{"--chart needs one variant, min or max"};
    }
    // Comes last, so when several rules are broken the user sees the general message before one
    // about the study.
    checkStudyOptions(options);
    return options;
}

}  // namespace cli
