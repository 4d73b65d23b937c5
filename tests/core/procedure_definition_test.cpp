/*
 * Runs source lines through a small copy of the top-level loop and checks what they leave behind:
 * procedure texts, error reports, editor calls and printed source. Type supplies lines as from the
 * keyboard and Load as from a file; both call Turn, which passes a `to` line to ReadToDefinition
 * and runs ordinary lines in the evaluator. Errors met by ReadToDefinition arrive through the
 * installed report service, the others through ReportNow, and both are appended to `reports` in
 * order. The services are plain functions that find the running test through the static `current`,
 * so that has to be set before they are called.
 */
#include "core/codes/error_numbers.h"
#include "core/syntax/procedure_definition.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/data/lists.h"
#include "core/data/words.h"
#include "core/eval/evaluator.h"
#include "core/eval/primitive_handlers.h"
#include "core/heap/cell_layout.h"
#include "core/heap/error_state.h"
#include "core/names/name_tree.h"
#include "core/names/primitive_names.h"
#include "core/names/workspace_names.h"
#include "core/primitives/definition_primitives.h"
#include "core/primitives/source_listing.h"
#include "core/services/editor_services.h"
#include "core/services/text_output.h"
#include "core/syntax/line_source.h"
#include "core/syntax/printer.h"
#include "core/syntax/reader.h"
#include "platform/text_codec.h"
#include "tests/core/eval_fixture.h"

namespace tav {
namespace {

using testing::DescribeValue;

// Lines typed at the keyboard, one at a time. Running out of them inside a definition
// is a fault of the test: it gets the name of `end`, so the test cannot hang.
class TypedLines : public LineSource {
 public:
  // Each call hands out one line and answers 1, so a line continued with ~ takes a further call.
  // `fromFile` is set to false so that the reader treats the line as typed.
  size_t NextLine(bool, size_t, ByteString& line, bool& fromFile) override {
    if (lines.empty()) {
      if (Definitions.DefiningProcedure) ADD_FAILURE() << "a definition wanted more typed lines";
      line = Definitions.DefiningProcedure ? Keywords.EndWord : ByteString();
    } else {
      line = ByteString(lines.front());
      lines.pop_front();
    }
    fromFile = false;
    return 1;
  }
  std::deque<std::string> lines;
};

// An error in a form that can be compared after the heap has moved on: the code and the datum
// already turned into text, which is empty when the error has no datum.
struct Report {
  uint16_t code;
  std::string datum;
  bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Report& r) { return os << r.code << " " << r.datum; }

// The arguments with which the ordinary item editor was asked to open; edits of box variables are
// noted in `boxEdits` instead.
struct EditorCall {
  std::string name;
  uint8_t kind;
  uint16_t line;
  bool fromEdit;
};

class ProcedureDefinitionTest : public testing::EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    // Comes before the services are installed, as they reach the fixture only through this
    // pointer.
    current = this;
    ResetReader();
    ResetPrinter();
    // Definitions is shared by all tests of the program, so an earlier one must not leave a
    // half-read definition or redefinable primitives behind.
    Definitions.PrimitivesRedefinable = 0;
    Definitions.DefiningProcedure = false;
    // The fixture's sink still collects what is printed.
    oldSink_ = SetTextSink([this](const ByteString& s) {
      // Converted to UTF-8 because the expected messages in this source, such as "Procedūra square
      // aprašyta", are written that way.
      window += ToUtf8(s);
      if (oldSink_) oldSink_(s);
    });
    SetSaveFileSink([this](uint8_t c) { saved.push_back(static_cast<char>(c)); });
    InstallGroupDispatcher(PrimitiveGroup::File, DispatchDefinitionPrimitive);
    // Static because only its address is handed over and the functions are called long after SetUp
    // has returned. The lambdas cannot capture the fixture, since they have to convert to plain
    // function pointers.
    static const DefinitionServices services{
        [] { return current->fromFile; },
        [] { current->fileStopped = true; },
        [] { current->reports.push_back({ErrorState.ErrorCode, ErrorState.ErrorDatum ? DescribeValue(ErrorState.ErrorDatum) : ""}); },
        [] { ++current->refreshes; },
        [] {},
        [](Value record) { return GetString(record) == ByteString::Ascii("boxed") ? record : Value(); },
        [] { ++current->activations; },
        [](Value, uint32_t* first, uint32_t* phases) {
          *first = 3;
          *phases = 2;
          // The 3 and 2 set here return in the saved text of an image variable as `loadimage "* [3
          // 2]`.
          return true;
        },
    };
    InstallDefinitionServices(&services);
    static const EditorServices editors{
        [](Value, const ByteString& name, uint8_t kind, uint16_t line, bool fromEdit) {
          current->editorCalls.push_back({name.bytes(), kind, line, fromEdit});
          // False unless a test sets it, so by default an edit prepares its item and then fails
          // with kErrorCannotEdit.
          return current->editorOpens;
        },
        [](Value record, Value) {
          current->boxEdits.push_back(GetString(record).bytes());
          return true;
        },
        nullptr,
    };
    InstallEditorServices(&editors);
  }

  void TearDown() override {
    InstallEditorServices(nullptr);
    InstallDefinitionServices(nullptr);
    InstallGroupDispatcher(PrimitiveGroup::File, nullptr);
    SetSaveFileSink(nullptr);
    SetTextSink(oldSink_);
    ResetPrinter();
    Definitions.DefinitionsAnnounced = false;
    Definitions.PrimitivesRedefinable = 0;
    // Cleared only after the services that go through it have been removed.
    current = nullptr;
    EvalTest::TearDown();
  }

  // Adds the same kind of entry as the report service, but also clears the error, so that the next
  // line starts without one.
  void ReportNow() {
    reports.push_back({ErrorState.ErrorCode, ErrorState.ErrorDatum ? DescribeValue(ErrorState.ErrorDatum) : ""});
    ClearError();
  }

  // One turn of the top-level loop: a line read, `to` and `end` handled, anything else
  // run.
  void Turn() {
    ClearError();
    Root line(ReadCommandLine());
    if (ErrorState.ErrorCode) {
      ReportNow();
      return;
    }
    Value head = ListFirst(line);
    // The command is recognised by the code in its name record and not by its spelling. A line
    // that starts with a list, or with a name that has no record, gets code 0 and goes on to the
    // evaluator.
    Value record = head && IsWord(head) ? FindNameOfValue(head) : Value();
    const uint16_t code = record ? GetU16(record, name_record::kCode) : 0;
    if (code == kCodeTo) {
      // ReadToDefinition gets the title without `to` and fetches the body lines itself from the
      // installed source. With `true` it reports its errors through the service, so nothing is
      // reported here.
      ReadToDefinition(ListNext(line), true);
      return;
    }
    // An `end` that closes a definition is consumed by ReadToDefinition; one that arrives here has
    // no definition to close.
    if (code == kCodeEnd) {
      SetError(kErrorEndOutsideDefinition);
      ReportNow();
      return;
    }
    if (IsEmptyList(line)) return;
    Evaluator.PrimitivesFirstCount = 0;
    RunList(EvalContext::kRunList, line);
    if (ErrorState.ErrorCode) ReportNow();
  }

  // Lines typed at the prompt.
  void Type(std::vector<std::string> lines) {
    // One turn may use up several lines, because a definition draws its body from the same queue.
    // The loop therefore runs until the queue is empty and not once per line. Announcements are
    // switched on only for typed lines.
    TypedLines typed;
    typed.lines.assign(lines.begin(), lines.end());
    ScopedLineSource installed(kSourceCommandLine, &typed);
    fromFile = false;
    Definitions.DefinitionsAnnounced = true;
    while (!typed.lines.empty()) Turn();
    Definitions.DefinitionsAnnounced = false;
  }

  // The lines of a file being loaded; an error stops the file.
  void Load(std::vector<std::string> lines) {
    // Stops at the end of the file or as soon as the stop service sets `fileStopped`; lines after
    // that point are not read. The flag is reset here, so one stopped file does not affect the
    // next Load.
    size_t next = 0;
    FileLineSource file([&](ByteString* line) {
      if (next >= lines.size()) return false;
      *line = ByteString(lines[next++]);
      return true;
    });
    ScopedLineSource installed(kSourceCommandLine, &file);
    fromFile = true;
    fileStopped = false;
    while (!file.Ended() && !fileStopped) Turn();
    fromFile = false;
  }

  // Gives "none" both for an unknown name and for a name that has a record but no procedure, so a
  // test need not tell these apart.
  std::string TextOf(const std::string& name) {
    Value r = LookupName(NameStore.NameTree, ByteString(name));
    Value text = r ? GetRef(r, name_record::kProcedure) : Value();
    return text ? DescribeValue(text) : "none";
  }
  Value Record(const std::string& name) { return LookupName(NameStore.NameTree, ByteString(name)); }

  // The text window's output of typed lines.
  std::string Shown(std::vector<std::string> lines) {
    // Clears the window first, so the result holds only what these lines print. That includes the
    // announcement of a definition, if there is one among them.
    window.clear();
    Type(std::move(lines));
    return window;
  }

  static ProcedureDefinitionTest* current;
  bool fromFile = false;
  bool fileStopped = false;
  bool editorOpens = false;
  int refreshes = 0;
  int activations = 0;
  std::vector<Report> reports;
  std::vector<EditorCall> editorCalls;
  std::vector<std::string> boxEdits;
  std::string window;
  std::string saved;

 private:
  TextSink oldSink_;
};

ProcedureDefinitionTest* ProcedureDefinitionTest::current = nullptr;

TEST_F(ProcedureDefinitionTest, TypedDefinitionsGiveTheTextTheEvaluatorRuns) {
  struct Row {
    std::vector<std::string> lines;
    std::string name, text;
    int inputs;
    bool variable;
  };
  // The text is a list: first the input names, then one list for each body line, an empty line
  // included. A comment is dropped from the title but kept in the body. `[3]` behind the last name
  // sets three inputs and makes their number variable, `[]` sets none. Both `END` and `end of it`
  // close a definition.
  const Row rows[] = {
      {{"to square :size", "print :size", "print :size * 2", "end"},
       "square", "[[size] [print :size] [print :size * 2]]", 1, false},
      {{"to f :x ; a comment", "print :x", "end"}, "f", "[[x] [print :x]]", 1, false},
      {{"to g :x;comment", "end"}, "g", "[[x]]", 1, false},
      {{"to h :x [3]", "print :x", "end"}, "h", "[[x [3]] [print :x]]", 3, true},
      {{"to v :rest []", "end"}, "v", "[[rest []]]", 0, true},
      {{"to none", "", "print 1", "END"}, "none", "[[] [] [print 1]]", 0, false},
      {{"to words a b", "end of it"}, "words", "[[a b]]", 2, false},
      {{"to kept", "print 1 ; the rest is a comment", "end"}, "kept",
       "[[] [print 1 ; the rest is a comment]]", 0, false},
  };
  for (const Row& row : rows) {
    Type(row.lines);
    EXPECT_EQ(TextOf(row.name), row.text) << row.name;
    Value r = Record(row.name);
    ASSERT_TRUE(r) << row.name;
    EXPECT_EQ(GetU8(r, name_record::kInputs), row.inputs) << row.name;
    EXPECT_EQ(static_cast<bool>(GetU8(r, name_record::kFlags) & kNameVariableInputs), row.variable) << row.name;
    EXPECT_TRUE(ChangeFlagsOf(r) & kNewProcedure) << row.name;
  }
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_FALSE(Definitions.DefiningProcedure);

  output.clear();
  // `h` normally takes three inputs, but the parentheses let it run with two. In `kept` the
  // comment stored with the line is skipped when the line runs.
  Type({"square 5", "(h 1 2)", "f \"a", "kept"});
  EXPECT_EQ(output, "5\n10\n1 2\na\n1\n");
}

TEST_F(ProcedureDefinitionTest, TypedDefinitionsAreAnnounced) {
  EXPECT_EQ(Shown({"to square :size", "end"}), "Procedūra square aprašyta\r\n");
  window.clear();
  Load({"to quiet", "end"});
  EXPECT_EQ(window, "");
  EXPECT_EQ(TextOf("quiet"), "[[]]");
}

TEST_F(ProcedureDefinitionTest, TitleErrorsDefineNothing) {
  struct Row {
    std::string title;
    Report report;
  };
  std::string many = "to many";
  for (int i = 0; i < 256; ++i) many += " :a" + std::to_string(i);
  // For a number out of range the datum is a list of the lower bound, the upper bound and the
  // refused value: `[300]` gives [0 255 300]. A value that is no number, such as y, is shown the
  // same way.
  const Row rows[] = {
      {"to", {kErrorTooFewInputs, ""}},
      {"to \"x", {kErrorBadName, "\"x"}},
      {"to 12", {kErrorBadName, "12"}},
      {"to [a] :x", {kErrorNeedsPlainWord, "[a]"}},
      {"to print :x", {kErrorIsPrimitive, "print"}},
      {"to end", {kErrorIsPrimitive, "end"}},
      {"to to", {kErrorIsPrimitive, "to"}},
      {"to .primitives", {kErrorIsPrimitive, ".primitives"}},
      {"to f :x [1 2]", {kErrorBadListItem, "[1 2]"}},
      {"to f :x [300]", {kErrorOutOfRange, "[0 255 300]"}},
      {"to f :x [y]", {kErrorOutOfRange, "[0 255 y]"}},
      {"to f [3]", {kErrorNeedsPlainWord, "[3]"}},
      {"to f :x [3] :y", {kErrorNeedsPlainWord, "[3]"}},
      {"to f :", {kErrorEmptyWord, ""}},
      {many, {kErrorTooManyInputNames, "many"}},
  };
  for (const Row& row : rows) {
    reports.clear();
    // The body lines after a refused title are run as typed lines: `end` is then an
    // error of its own.
    Type({row.title, "end"});
    // Has to be an ASSERT, since the next lines index both entries.
    ASSERT_EQ(reports.size(), 2u) << row.title;
    EXPECT_EQ(reports[0], row.report) << row.title;
    EXPECT_EQ(reports[1].code, kErrorEndOutsideDefinition) << row.title;
    EXPECT_EQ(ErrorState.ErrorText, Keywords.ToWord) << row.title;
  }
  EXPECT_EQ(TextOf("f"), "none");
  EXPECT_EQ(TextOf("many"), "none");
  EXPECT_FALSE(Definitions.DefiningProcedure);
}

TEST_F(ProcedureDefinitionTest, TypingAnExistingProcedureIsRefusedLoadingReplacesIt) {
  Type({"to f", "print 1", "end"});
  // The title is refused, so `print 2` runs as an ordinary line and `end` finds no definition to
  // close, which accounts for the second report.
  Type({"to f", "print 2", "end"});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], (Report{kErrorProcedureExists, "f"}));
  EXPECT_EQ(reports[1].code, kErrorEndOutsideDefinition);
  EXPECT_EQ(TextOf("f"), "[[] [print 1]]");

  // The memory window has listed f: a new text is a change, not a new procedure.
  SetChangeFlags(Record("f"), 0);
  MemoryWindowFlags.MemoryWindowDirty = false;
  reports.clear();
  Load({"to f :x", "print 3", "end"});
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(TextOf("f"), "[[x] [print 3]]");
  EXPECT_EQ(ChangeFlagsOf(Record("f")), kProcedureChanged);
  EXPECT_TRUE(MemoryWindowFlags.MemoryWindowDirty);
}

TEST_F(ProcedureDefinitionTest, AFileThatEndsInsideADefinitionStillDefinesIt) {
  // The end of the file closes a definition just as `end` would: `closing` keeps both body lines
  // and no error is reported.
  Load({"to opening", "print 1", "end", "to closing :x", "print :x", "print :x"});
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(TextOf("opening"), "[[] [print 1]]");
  EXPECT_EQ(TextOf("closing"), "[[x] [print :x] [print :x]]");
  EXPECT_FALSE(Definitions.DefiningProcedure);
}

TEST_F(ProcedureDefinitionTest, AStrayCloseBracketIsReportedAndTheLineDropped) {
  // The whole line goes, including the `print 2` in front of the bracket, but the definition stays
  // open and takes `print 4` as its next line.
  Type({"to f", "print 1", "print 2 ] print 3", "print 4", "end"});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].code, kErrorStrayCloseBracket);
  EXPECT_EQ(TextOf("f"), "[[] [print 1] [print 4]]");
}

TEST_F(ProcedureDefinitionTest, WithoutReportTheFirstErrorEndsTheReadingAtItsLine) {
  Type({"to edited", "end"});
  reports.clear();
  TypedLines typed;
  typed.lines = {"print 1", "print [a ~", "  b]", "print 2 ]", "print 3", "end"};
  ScopedLineSource installed(kSourceCommandLine, &typed);
  fromFile = true;  // as the item editor reads its text
  Root title(ParseLine(ByteString::Ascii("edited")));
  ClearError();
  // With `false` the error stays in ErrorState for the caller to deal with. Neither the report
  // service nor the stop service is called, although the source claims to be a file, and the old
  // text of the procedure remains.
  ReadToDefinition(title, false);
  EXPECT_EQ(ErrorState.ErrorCode, kErrorStrayCloseBracket);
  EXPECT_EQ(ErrorState.ErrorLine, 4);  // the title is line 0, the continued line counts twice
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(fileStopped);
  EXPECT_FALSE(Definitions.DefiningProcedure);
  EXPECT_EQ(TextOf("edited"), "[[]]");
  ClearError();

  // Without an error the text replaces the old one.
  typed.lines = {"print 1", "end"};
  ReadToDefinition(title, false);
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(TextOf("edited"), "[[] [print 1]]");
}

TEST_F(ProcedureDefinitionTest, DefineRefusesAnEmptyInputName) {
  // Builds [[""]] by hand, a title whose only input name is the empty word. DefineProcedure is
  // called directly here, so it answers false and leaves the error set without adding a report.
  PushOperand(EmptyWord);
  PushOperand(MakeList(1));
  Root text(MakeList(1));
  EXPECT_FALSE(DefineProcedure(ByteString::Ascii("f"), text));
  EXPECT_EQ(ErrorState.ErrorCode, kErrorEmptyWord);
  EXPECT_EQ(TextOf("f"), "none");
  ClearError();
}

TEST_F(ProcedureDefinitionTest, ErrorsOfAFileDefinitionStopTheFile) {
  // The refused `to print` stops the file at once. Its `end` is therefore not read as a stray one,
  // and there is a single report where typing the same lines would give two.
  Load({"to ok", "end", "to print", "end", "to never", "end"});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (Report{kErrorIsPrimitive, "print"}));
  EXPECT_TRUE(fileStopped);
  EXPECT_EQ(TextOf("ok"), "[[]]");
  EXPECT_EQ(TextOf("never"), "none");
}

TEST_F(ProcedureDefinitionTest, PrimitiveNamesWhenRedefinitionIsAllowed) {
  Definitions.PrimitivesRedefinable = 1;
  // `make` takes two inputs, and a replacement with only one is refused even while redefinition is
  // allowed.
  Type({"to make :a", "end"});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].code, kErrorBadSyntax);
  EXPECT_EQ(reports[1].code, kErrorEndOutsideDefinition);
  EXPECT_EQ(TextOf("make"), "none");

  reports.clear();
  Type({"to make :a :b", "print :a", "end", "to print :x [1]", "end"});
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(TextOf("make"), "[[a b] [print :a]]");
  EXPECT_EQ(TextOf("print"), "[[x [1]]]");
  // Once redefined, a primitive's name stays definable.
  Definitions.PrimitivesRedefinable = 0;
  Load({"to make :c :d", "end"});
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(TextOf("make"), "[[c d]]");
}

TEST_F(ProcedureDefinitionTest, DefineChecksTheTextAndLeavesTheOldProcedure) {
  Type({"to f :x", "print :x", "end"});
  struct Row {
    std::string line;
    Report report;
  };
  // The datum is either the whole text or just the part at fault. [print] is refused as a whole
  // because its first item is a word where the list of input names belongs, while [1 2] is named
  // alone as a bad input count.
  const Row rows[] = {
      {"define \"f []", {kErrorEmptyList, "[]"}},
      {"define \"f \"word", {kErrorNeedsList, "word"}},
      {"define \"f [print]", {kErrorBadListItem, "[print]"}},
      {"define \"f [[x] print]", {kErrorBadListItem, "[[x] print]"}},
      {"define \"f [[x [1 2]]]", {kErrorBadListItem, "[1 2]"}},
      {"define \"f [[x [] y]]", {kErrorNeedsPlainWord, "[]"}},
      {"define [f] [[]]", {kErrorNeedsPlainWord, "[f]"}},
      {"define \"12 [[]]", {kErrorBadName, "12"}},
      {"define \"print [[x]]", {kErrorIsPrimitive, "print"}},
      {"define \"to [[]]", {kErrorIsPrimitive, "to"}},
  };
  for (const Row& row : rows) {
    reports.clear();
    Type({row.line});
    ASSERT_EQ(reports.size(), 1u) << row.line;
    EXPECT_EQ(reports[0], row.report) << row.line;
    // Checked after each row, also where another name was given, since a refused `define` must not
    // touch the procedure that exists.
    EXPECT_EQ(TextOf("f"), "[[x] [print :x]]") << row.line;
  }
}

TEST_F(ProcedureDefinitionTest, DefineAndTextRoundTrips) {
  Type({"to f :a :b", "print :a", "print [x ~", "  y] ; note", "end",
        "define \"g text \"f", "define \"h [[x [2]] [print :x]]", "define \"empty [[]]"});
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(TextOf("g"), TextOf("f"));
  // Equal raw references show that `define` stores the very list that `text` gave it and makes no
  // copy, so the two procedures share one text.
  EXPECT_EQ(GetRef(Record("g"), name_record::kProcedure).raw(),
            GetRef(Record("f"), name_record::kProcedure).raw());
  EXPECT_EQ(GetU8(Record("h"), name_record::kInputs), 2);
  EXPECT_TRUE(GetU8(Record("h"), name_record::kFlags) & kNameVariableInputs);

  output.clear();
  Type({"g 1 2", "(h 3 4 5)", "print text \"empty", "print text \"print", "print text \"nosuch"});
  // The text of `empty` is [[]], which prints as [] once the outer brackets are gone. A primitive
  // and an unknown name both give an empty list, hence two blank lines.
  EXPECT_EQ(output, "1\nx y\n3 4 5\n[]\n\n\n");

  // Marking the name secret makes `text` answer as it does for a primitive, and `define` refuses
  // it with the primitive's error as well.
  SetU8(Record("g"), name_record::kFlags, GetU8(Record("g"), name_record::kFlags) | kNameSecret);
  output.clear();
  Type({"print text \"g"});
  EXPECT_EQ(output, "\n");
  // A secret name cannot be defined again.
  reports.clear();
  Type({"define \"g [[]]"});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].code, kErrorIsPrimitive);
}

TEST_F(ProcedureDefinitionTest, ARunningProcedureCannotBeRedefined) {
  // The body tries to replace the procedure while it is being run. The error ends the run, so
  // there is one report and the text stays as typed.
  Type({"to self", "define \"self [[] [print 2]]", "print 1", "end"});
  Type({"self"});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (Report{kErrorEditProcedureRunning, "self"}));
  EXPECT_EQ(TextOf("self"), "[[] [define \"self [[] [print 2]]] [print 1]]");
}

TEST_F(ProcedureDefinitionTest, RecursionWithoutEndLeavesTheWorkspaceUsable) {
  StartInterpreter(RecursionHeap());
  // Each call waits for the result of the next one, so calls pile up until the small heap is full.
  // The error must then unwind the operators completely, leaving a count of 0, and keep the
  // definition itself intact.
  Type({"to deep :n", "print deep :n + 1", "end", "deep 1"});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].code, kErrorOutOfMemory);
  EXPECT_EQ(TextOf("deep"), "[[n] [print deep :n + 1]]");
  EXPECT_EQ(OperatorCount(), 0);
  reports.clear();
  output.clear();
  Type({"to shallow", "print 7", "end", "shallow"});
  EXPECT_TRUE(reports.empty());
  // After the announcement of the definition, what the procedure printed.
  ASSERT_GE(output.size(), 2u);
  EXPECT_EQ(output.substr(output.size() - 2), "7\n");
}

TEST_F(ProcedureDefinitionTest, ToAndEndInsideARunningList) {
  // Turn looks only at the first word of a line, so here `to` and `end` pass it by and are met by
  // the evaluator.
  Type({"print 1 to", "print 2 end"});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].code, kErrorToInList) << reports[0];
  EXPECT_EQ(reports[1].code, kErrorEndOutsideDefinition);
  EXPECT_EQ(TextOf("f"), "none");
}

TEST_F(ProcedureDefinitionTest, PoPrintsProceduresAsTheyWereTyped) {
  Type({"to f :a :b", "print [x ~", "    y z] ; note", "print :a", "end", "to v :x [2]", "end"});
  // Body lines are printed with one space in front, while the second half of a continued line
  // keeps the indentation it was typed with. A blank line follows `end`.
  EXPECT_EQ(Shown({"po \"f"}),
            "to f :a :b\r\n"
            " print [x ~\r\n"
            "    y z] ; note\r\n"
            " print :a\r\n"
            "end\r\n\r\n");
  // The order is that of the list given to `po`, neither the order of names nor of definition.
  EXPECT_EQ(Shown({"po [v f]"}),
            "to v :x [2]\r\nend\r\n\r\n"
            "to f :a :b\r\n print [x ~\r\n    y z] ; note\r\n print :a\r\nend\r\n\r\n");
}

TEST_F(ProcedureDefinitionTest, PoOfVariablesPropertyListsAndOtherItems) {
  Type({"make \"x [1 [2 3]]", "make \"w \"word", "to f", "end"});
  Value a = InternName(ByteString::Ascii("a"));
  Root plist(ParseLine(ByteString::Ascii("color red size [1 2]")));
  SetRef(a, name_record::kProperties, plist);
  Value odd = InternName(ByteString::Ascii("odd"));
  // Three items leave `q` without a value. The complete pair is still printed, followed by a
  // notice in the text window, and no error is raised.
  Root oddList(ParseLine(ByteString::Ascii("p 1 q")));
  SetRef(odd, name_record::kProperties, oddList);
  // The mark inside the word picks what is shown: `:x` the value, `"a` the property list. In a
  // list of items, an inner list is printed as it stands, and `"nothing`, which has no properties,
  // prints nothing.
  EXPECT_EQ(Shown({"po \":x"}), ":x yra [1 [2 3]]\r\n");
  EXPECT_EQ(Shown({"po [:w \"a [f] \"nothing]"}),
            ":w yra word\r\n"
            "a color yra red\r\n"
            "a size yra [1 2]\r\n"
            "[f]\r\n");
  EXPECT_EQ(Shown({"po \"\"odd"}), "odd p yra 1\r\nSavybių sąraše savybei trūksta reikšmės\r\n");
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ProcedureDefinitionTest, PoErrors) {
  Type({"make \"x 1"});
  struct Row {
    std::string line;
    Report report;
    std::string shown;
  };
  // In the last row the first `:x` is printed before the unknown name is met, and the second is
  // not reached, so its line appears only once.
  const Row rows[] = {
      {"po \"print", {kErrorPrimitiveHasNoText, "print"}, ""},
      {"po \"nosuch", {kErrorNoProcedure, "nosuch"}, ""},
      {"po \":nosuch", {kErrorNoValue, "nosuch"}, ""},
      {"po [:x nosuch :x]", {kErrorNoProcedure, "nosuch"}, ":x yra 1\r\n"},
  };
  for (const Row& row : rows) {
    reports.clear();
    EXPECT_EQ(Shown({row.line}), row.shown) << row.line;
    ASSERT_EQ(reports.size(), 1u) << row.line;
    EXPECT_EQ(reports[0], row.report) << row.line;
  }
}

TEST_F(ProcedureDefinitionTest, PrintModesForTheItemViews) {
  Type({"to f :a", "print :a", "end"});
  struct Row {
    std::string name;
    uint8_t mode;
    std::string shown;
    uint16_t error;
  };
  // The modes differ in how much they leave out. kPrintAlsoNewTitle matters only for a name
  // without a procedure: it prints a bare title where kPrintWholeProcedure sets an error.
  const Row rows[] = {
      {"f", kPrintWholeProcedure, "to f :a\r\n print :a\r\nend\r\n\r\n", 0},
      {"f", kPrintTitleOnly, "to f :a\r\n", 0},
      {"f", kPrintWithoutEnd, "to f :a\r\n print :a\r\n", 0},
      {"f", kPrintAlsoNewTitle, "to f :a\r\n print :a\r\nend\r\n\r\n", 0},
      {"newone", kPrintAlsoNewTitle, "to newone\r\n", 0},
      {"newone", kPrintWholeProcedure, "", kErrorNoProcedure},
  };
  for (const Row& row : rows) {
    window.clear();
    ClearError();
    PrintProcedureNamed(ByteString(row.name), row.mode);
    EXPECT_EQ(window, row.shown) << row.name << " " << int(row.mode);
    EXPECT_EQ(ErrorState.ErrorCode, row.error) << row.name << " " << int(row.mode);
  }
  ClearError();
  SetPrintMode(kPrintWholeProcedure);
}

TEST_F(ProcedureDefinitionTest, PotsListsTitlesInNameOrder) {
  // Defined out of order on purpose, so the sorted result cannot come from the order of
  // definition.
  Type({"to zeta :a", "print 1", "end", "to alpha", "end", "to mid :x [4]", "end", "to hidden", "end",
        "to secret", "end"});
  SetU8(Record("hidden"), name_record::kFlags,
        GetU8(Record("hidden"), name_record::kFlags) | kNameProcedureBuried);
  SetU8(Record("secret"), name_record::kFlags, GetU8(Record("secret"), name_record::kFlags) | kNameSecret);
  EXPECT_EQ(Shown({"pots"}), "to alpha\r\nto mid :x [4]\r\nto zeta :a\r\n");
  // Showing buried names brings back `hidden` but not `secret`, as the secret flag is not affected
  // by this setting.
  SetBuriedShown(true);
  EXPECT_EQ(Shown({"pots"}), "to alpha\r\nto hidden\r\nto mid :x [4]\r\nto zeta :a\r\n");
  SetBuriedShown(false);
  EXPECT_EQ(CurrentPrintMode(), kPrintWholeProcedure);
}

// What a save file holds, read back by the loader, gives the same workspace.
TEST_F(ProcedureDefinitionTest, SavedSourceLoadsBackToTheSameItems) {
  // The finished line has 278 characters, enough to need a break at the save file's line width.
  std::string longLine = "print [";
  for (int i = 0; i < 40; ++i) longLine += " item" + std::to_string(i);
  longLine += "]";
  Type({"to f :a :b", longLine, "print [x ~", "   y] ; note", "print \"a\\+b", "end",
        "make \"x [1 [two] \"q]", "make \"n 3.5", "make \"t \"hello"});
  ASSERT_TRUE(reports.empty()) << reports.front();
  // Kept as a plain string, because the procedure itself is erased before the saved text is
  // loaded.
  const std::string original = TextOf("f");

  saved.clear();
  PrintOutput.PrintFlags = kPrintToSaveFile;
  PrintOutput.LineWidth = kSaveFileLineWidth;
  SetPrintMode(kPrintWholeProcedure);
  for (Value r : ListedProcedures()) PrintProcedure(r);
  for (Value r : ListedVariables()) PrintVariable(r);
  PrintOutput.PrintFlags = 0;
  PrintOutput.LineWidth = 0;
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  // Long lines were broken at the width, and every break is marked.
  EXPECT_NE(saved.find(" ~\r\n item"), std::string::npos) << saved;
  EXPECT_NE(saved.find("make \"x [1 [two] \"q]\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("make \"t \"hello\r\n"), std::string::npos) << saved;

  // Erase everything, then load the text.
  for (const char* name : {"f", "x", "n", "t"}) {
    // The name records stay and only their contents go, so a lookup after loading proves something
    // only if the loaded lines filled them again.
    Value r = Record(name);
    SetRef(r, name_record::kProcedure, Value());
    SetRef(r, name_record::kValue, Value());
  }
  std::vector<std::string> lines;
  // Only pieces that end in CR LF are taken; text after the last one would be left out. Saved
  // source ends each item with a line end, so nothing is lost here.
  size_t start = 0;
  for (size_t end; (end = saved.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(saved.substr(start, end - start));
  Load(lines);
  EXPECT_TRUE(reports.empty()) << reports.front();
  // The breaks added at the line width must vanish again in reading, or the loaded text would
  // differ from the typed one.
  EXPECT_EQ(TextOf("f"), original);
  EXPECT_EQ(DescribeValue(Variable("x")), "[1 [two] \"q]");
  EXPECT_EQ(DescribeValue(Variable("n")), "3.5");
  EXPECT_EQ(DescribeValue(Variable("t")), "hello");
}

TEST_F(ProcedureDefinitionTest, SavedVariablesAndPropertyListsWithImages) {
  Value pic = InternName(ByteString::Ascii("pic"));
  Root image(NewWordNode(kWordImage + 2, 8));
  SetRef(pic, name_record::kValue, image);
  Value inside = InternName(ByteString::Ascii("inside"));
  // The image sits inside a list here, while `pic` has it as its whole value; the two are treated
  // differently when saved.
  PushOperand(MakeWord(ByteString::Ascii("a")));
  PushOperand(image);
  SetRef(inside, name_record::kValue, MakeList(2));
  Value a = InternName(ByteString::Ascii("a"));
  PushOperand(MakeWord(ByteString::Ascii("p")));
  PushOperand(image);
  PushOperand(MakeWord(ByteString::Ascii("q")));
  PushOperand(MakeWord(ByteString::Ascii("two words")));
  SetRef(a, name_record::kProperties, MakeList(4));

  saved.clear();
  PrintOutput.PrintFlags = kPrintToSaveFile;
  PrintVariable(pic);
  PrintVariable(inside);
  PrintPropertyListNamed(a);
  PrintOutput.PrintFlags = 0;
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  // Only an image that is the whole value of a variable is written. The list holding one and the
  // property `p` are skipped without an error, and the remaining property `q` is still saved.
  EXPECT_EQ(saved, "make \"pic loadimage \"* [3 2]\r\npprop \"a \"q \"two\\ words\r\n");

  // Elsewhere than in a save file an image value is not written at all.
  window.clear();
  PrintOutput.PrintFlags = kPrintToCaptureQuoted;
  PrintOutput.CaptureText.clear();
  PrintVariable(pic);
  EXPECT_EQ(PrintOutput.CaptureText.bytes(), "");
  PrintOutput.PrintFlags = 0;
}

TEST_F(ProcedureDefinitionTest, EditPreparesTheItemAndOpensItsEditor) {
  editorOpens = true;
  // None of these names has the item asked for, so `edit` first creates an empty one: a procedure
  // with a bare title, a variable holding the empty word, a property list without pairs. The 7 in
  // the last command reaches the editor as the line.
  Type({"edit \"newname", "edit \":v", "edit [\"props]", "(edit \":pic 7)"});
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(TextOf("newname"), "[[]]");
  EXPECT_EQ(DescribeValue(Variable("v")), "");
  EXPECT_TRUE(IsWord(Variable("v")));
  Value props = Record("props");
  EXPECT_TRUE(IsEmptyList(GetRef(props, name_record::kProperties)));
  // The property list must really be there as an empty list; a null reference would mean that
  // nothing had been prepared.
  EXPECT_TRUE(GetRef(props, name_record::kProperties));
  EXPECT_EQ(ChangeFlagsOf(props) & 0x44, 0x44);
  ASSERT_EQ(editorCalls.size(), 4u);
  EXPECT_EQ(editorCalls[0].name, "newname");
  EXPECT_EQ(editorCalls[0].kind, kEditProcedure);
  EXPECT_EQ(editorCalls[1].name, "v");
  EXPECT_EQ(editorCalls[1].kind, kEditVariable);
  EXPECT_EQ(editorCalls[2].name, "props");
  EXPECT_EQ(editorCalls[2].kind, kEditPropertyList);
  EXPECT_EQ(editorCalls[3].line, 7);
  EXPECT_TRUE(editorCalls[3].fromEdit);
  EXPECT_GE(refreshes, 3);
  EXPECT_EQ(activations, 0);

  // A new procedure for a primitive's name gets the primitive's inputs.
  Definitions.PrimitivesRedefinable = 1;
  Type({"edit \"make", "edit \"print"});
  EXPECT_EQ(TextOf("make"), "[[x1 x2]]");
  EXPECT_EQ(TextOf("print"), "[[x [1]]]");
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ProcedureDefinitionTest, EditOfABoxVariableOpensTheBoxEditor) {
  editorOpens = true;
  // The box service recognises the name "boxed", so the edit goes to the box editor and the
  // ordinary one is not called.
  Type({"make \"boxed 5", "edit \":boxed"});
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(boxEdits, std::vector<std::string>{"boxed"});
  EXPECT_TRUE(editorCalls.empty());
}

TEST_F(ProcedureDefinitionTest, EditErrors) {
  Type({"to running", "edit \"running", "end"});
  struct Row {
    std::string line;
    Report report;
    bool loading;
  };
  // `editorOpens` is left false for this table. The refused line number 251 shows the allowed
  // range in its datum, 0 to 250, in the same form as other range errors.
  const Row rows[] = {
      // Without an editor the item is prepared and the editor cannot open.
      {"edit \"fresh", {kErrorCannotEdit, "fresh"}, false},
      {"edit [a b]", {kErrorNeedsPlainWord, "[a b]"}, false},
      {"edit \"", {kErrorEmptyWord, ""}, false},
      {"edit \"print", {kErrorIsPrimitive, "print"}, false},
      {"edit \"12", {kErrorBadName, "12"}, false},
      {"(edit \"f 251)", {kErrorOutOfRange, "[0 250 251]"}, false},
      {"(edit \"f 1 2)", {kErrorTooManyInputs, ""}, false},
      {"running", {kErrorEditProcedureRunning, "running"}, false},
      {"edit \"other", {kErrorEditWhileLoading, ""}, true},
  };
  for (const Row& row : rows) {
    reports.clear();
    activations = 0;
    if (row.loading) {
      Load({row.line});
    } else {
      Type({row.line});
    }
    ASSERT_EQ(reports.size(), 1u) << row.line;
    EXPECT_EQ(reports[0], row.report) << row.line;
    // The activation service is called once for each failed edit, whereas the successful edits in
    // the test before last leave the count at 0.
    EXPECT_EQ(activations, 1) << row.line;
  }
  // `fresh` was prepared before the editor failed to open and so keeps its empty title, but an
  // edit during loading is refused before anything is created.
  EXPECT_EQ(TextOf("fresh"), "[[]]");
  EXPECT_EQ(TextOf("other"), "none");
}

TEST_F(ProcedureDefinitionTest, NewProcedureTitles) {
  struct Row {
    std::string name, title;
  };
  // The title follows the inputs of the primitive with that name: one input is called x, two are
  // x1 and x2, and a variable number is written as a count in brackets, as in [x [1]] for `print`.
  // A name that is no primitive gets no inputs.
  const Row rows[] = {
      {"plain", "[[]]"}, {"fd", "[[x]]"}, {"make", "[[x1 x2]]"}, {"print", "[[x [1]]]"},
      {"pots", "[[]]"},
  };
  for (const Row& row : rows) {
    Value r = InternName(ByteString(row.name));
    EXPECT_EQ(DescribeValue(NewProcedureTitle(r)), row.title) << row.name;
  }
}

TEST_F(ProcedureDefinitionTest, ReservedNames) {
  // A null record, as a lookup gives for an unknown name, counts as not reserved, so callers need
  // not test for it first.
  EXPECT_FALSE(IsReservedName(Value()));
  EXPECT_TRUE(IsReservedName(Record("print")));
  EXPECT_TRUE(IsReservedName(Record("to")));
  EXPECT_TRUE(IsReservedName(Record("end")));
  EXPECT_FALSE(IsReservedName(InternName(ByteString::Ascii("mine"))));
  // Allowing redefinition frees ordinary primitives such as `print`, but `to` and `.primitives`
  // stay reserved.
  Definitions.PrimitivesRedefinable = 1;
  EXPECT_FALSE(IsReservedName(Record("print")));
  EXPECT_TRUE(IsReservedName(Record("to")));
  EXPECT_TRUE(IsReservedName(Record(".primitives")));
}

}  // namespace
}  // namespace tav
