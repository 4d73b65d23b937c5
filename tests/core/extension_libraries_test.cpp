// Extension libraries: which files are loaded and in what order, who owns a code, the
// primitives of a library through the services, and each hook's rule (the first answer
// decides, or every library hears it). The fixture libraries are in tests/libraries.

#include "core/codes/error_numbers.h"
#include "core/libraries/extension_libraries.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/data/words.h"
#include "core/eval/error_report.h"
#include "core/heap/cell_heap.h"
#include "core/heap/error_state.h"
#include "core/heap/stacks.h"
#include "core/libraries/library_calls.h"
#include "core/names/primitive_name_records.h"
#include "core/texts/numbered_texts.h"
#include "sdk/tavrino_library.h"
#include "tests/core/eval_fixture.h"

namespace tav::testing {
namespace {

// A program folder of a test's own, removed afterwards.
class LibraryFolder {
 public:
  // mkdtemp writes the final name over the X's, so the pattern must be a writable array. The
  // folder starts out open to its owner alone; mode 0755 lets others read it but not write to it.
  LibraryFolder() {
    char pattern[] = "/tmp/tavrino-libraries-XXXXXX";
    path_ = mkdtemp(pattern);
    chmod(path_.c_str(), 0755);
  }
  ~LibraryFolder() { std::filesystem::remove_all(path_); }

  // A copy of a fixture library under `name`, with `mode`.
  void Add(const std::string& fixture, const std::string& name, mode_t mode = 0755) const {
    std::string to = path_ + "/" + name;
    // copy_file throws if the target exists, so each copy in a folder needs a name of its own.
    std::filesystem::copy_file(std::string(TAV_FIXTURE_LIBRARY_DIR) + "/" + fixture + ".so", to);
    // Set explicitly, since chmod is not narrowed by the umask and the tests depend on the exact
    // write bits.
    chmod(to.c_str(), mode);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Names in binding order, which is the order in which the libraries are asked.
std::vector<std::string> BoundNames() {
  std::vector<std::string> names;
  for (int i = 0; i < ExtensionDllCount(); ++i) names.push_back(ExtensionDllAt(i).module->Name());
  return names;
}

// Gives each test an empty program folder to fill before it calls Load. The folder is a member, so
// its files are removed after TearDown has freed the libraries loaded from them.
class ExtensionLibraries : public EvalTest {
 protected:
  // The libraries go first, while the interpreter they were bound to still exists.
  void TearDown() override {
    FreeExtensionDlls();
    EvalTest::TearDown();
  }
  // Loads the folder's libraries as the start-up does, before the names are entered.
  void Load() {
    LoadExtensionDllsFrom(folder.path());
    // StartInterpreter has already entered the names once, before a library was bound; entering
    // them again brings in those of the libraries.
    EnterEnglishPrimitiveNames();
  }
  // Runs a code with no inputs and turns a null result into "(none)", so that owned and unowned
  // codes can be compared in the same way.
  std::string RunCode(uint16_t code) {
    Value v = RunDllPrimitive(code, 0);
    return v ? WordText(v).bytes() : "(none)";
  }
  std::string VariableText(const std::string& name) {
    Value v = Variable(name);
    return v ? DescribeValue(v) : "(none)";
  }

  LibraryFolder folder;
};

TEST_F(ExtensionLibraries, LoadedInTheOrderOfTheirNamesAndTheFirstRangeWins) {
  // Made in the other order, so the folder's own order is not the names' order.
  folder.Add("range_a", "zeta.so");   // codes 600 to 609
  folder.Add("range_b", "alpha.so");  // codes 605 to 614
  // alpha.so comes first by name and takes 605 to 614. zeta.so claims 600 to 609, but keeps just
  // 600 to 604, because 605 to 609 are already owned. Code 615 lies outside both ranges.
  Load();
  EXPECT_EQ(BoundNames(), (std::vector<std::string>{"alpha.so", "zeta.so"}));
  EXPECT_EQ(RunCode(600), "a600");
  EXPECT_EQ(RunCode(605), "b605") << "the overlap belongs to the library loaded first";
  EXPECT_EQ(RunCode(609), "b609");
  EXPECT_EQ(RunCode(614), "b614");
  EXPECT_EQ(RunCode(615), "(none)");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
}

TEST_F(ExtensionLibraries, AtMostTwentyAreBound) {
  // Makes 21 files, from lib120.so down to lib100.so. With three digits in each name, text order
  // and number order agree, so lib120.so is the one left out.
  for (int i = 20; i >= 0; --i) folder.Add("range_c", "lib" + std::to_string(100 + i) + ".so");
  Load();
  // An assertion that ends the test, because the lines below index up to entry 19.
  ASSERT_EQ(ExtensionDllCount(), kMaxExtensionDlls);
  EXPECT_EQ(ExtensionDllAt(0).module->Name(), "lib100.so");
  EXPECT_EQ(ExtensionDllAt(19).module->Name(), "lib119.so") << "the 21st name is not loaded";
}

// Each file besides good.so misses one condition: a missing export, a refusal at start, write
// permission for others (0757) or for the group (0775), a leading dot, or a name that does not end
// in .so.
TEST_F(ExtensionLibraries, OnlyTrustedCompleteLibrariesAreBound) {
  folder.Add("primitives_library", "good.so");
  folder.Add("incomplete_library", "incomplete.so");  // lacks CHOOSERS
  folder.Add("refusing_library", "refusing.so");      // LOGODLLINIT answers false
  folder.Add("untrusted_library", "open.so", 0757);
  folder.Add("untrusted_library", "grouped.so", 0775);
  folder.Add("untrusted_library", ".hidden.so");
  folder.Add("untrusted_library", "notalibrary.txt");
  // A folder and a symbolic link whose names do end in .so. The link leads to a real library under
  // another name, so it is the link itself that is turned down.
  std::filesystem::create_directory(folder.path() + "/folder.so");
  std::filesystem::create_symlink(folder.path() + "/notalibrary.txt", folder.path() + "/linked.so");
  // Taken before loading, to show that libraries which are turned down leave no roots behind.
  int depth = RootStackDepth();
  Load();
  EXPECT_EQ(BoundNames(), (std::vector<std::string>{"good.so"}));
  EXPECT_EQ(RootStackDepth(), depth);
  Run("[print pairof 1 2]");
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  // Each word would be a known primitive if its library had been bound, so the no-procedure error
  // shows that its names were not entered either.
  for (const char* name : {"incomplete", "refusing", "untrusted"}) {
    Run(std::string("[print ") + name + "]");
    EXPECT_EQ(ErrorState.ErrorCode, kErrorNoProcedure) << name << " is not a primitive";
  }
}

TEST_F(ExtensionLibraries, NothingIsLoadedFromAFolderOthersCanWrite) {
  folder.Add("primitives_library", "good.so");
  // The library file keeps mode 0755; the folder's write bits alone are enough to stop the
  // loading.
  chmod(folder.path().c_str(), 0777);
  Load();
  EXPECT_EQ(ExtensionDllCount(), 0);
}

TEST_F(ExtensionLibraries, PrimitivesTakeTheirInputsAndGiveTheirOutputs) {
  folder.Add("primitives_library", "primitives.so");
  Load();
  // Rows without an error number expect 0. In the last one `repeatword` gives qq, `pairof` makes
  // [qq r] of it, and `first` takes qq out again, so results pass from one library call to the
  // next.
  RunRows({
      {"[setpair \"colour \"red print :colour]", "red\n"},
      {"[print repeatword \"ab 3]", "ababab\n"},
      {"[print rw \"xy 2]", "xyxy\n"},
      {"[show pairof 1 [2 [3]]]", "[1 [2 [3]]]\n"},
      {"[show pairof [] [a b]]", "[[][a b]]\n"},
      {"[print repeatword \"ab \"c]", "", 0x1002, "c"},
      {"[setpair [a] 1]", "", kErrorNeedsPlainWord, "[a]"},
      {"[print first pairof repeatword \"q 2 \"r]", "qq\n"},
  });
  ASSERT_TRUE(EnterSecondLanguagePrimitiveNames());
  // The second set of names is added beside the first: the last row still calls `repeatword`.
  RunRows({
      {"[print kartok.\xFE" "od\xE1 \"la 2]", "lala\n"},
      {"[show pora \"a \"b]", "[a b]\n"},
      {"[nustatyk.por\xE0 \"x 5 print :x]", "5\n"},
      {"[print repeatword \"en 1]", "en\n"},
  });
}

// The first row builds the 40 letters of `s`: repcount 1 gives char 98, b; 26 gives char 97, a;
// and 40 leaves 14, char 111, o. `kept` then shares that word while `s` grows by ten z's, and the
// library must see each with its own length.
TEST_F(ExtensionLibraries, WordsGrownInPlaceAndTheirPiecesReachALibraryAsTheirCharacters) {
  folder.Add("primitives_library", "primitives.so");
  Load();
  const std::string s = "bcdefghijklmnopqrstuvwxyzabcdefghijklmno";
  // Without its first letter the grown word is `rest`, with all ten z's; without its last two it
  // is `head`, with eight. `grown` expects the "!" on the new word alone, with `kept` unchanged.
  // The strings are locals because the rows hold pointers into them.
  const std::string twice = s + s + "\n", rest = s.substr(1) + "zzzzzzzzzz\n", head = s + "zzzzzzzz\n",
                    grown = s + "!\n" + s + "\n";
  RunRows({
      {"[make \"s \" repeat 40 [make \"s word :s char 97 + remainder repcount 26] make \"kept :s]", ""},
      {"[repeat 10 [make \"s word :s \"z] print repeatword :kept 2]", twice.c_str()},
      {"[print repeatword butfirst :s 1]", rest.c_str()},
      {"[print repeatword butlast butlast :s 1]", head.c_str()},
      {"[setpair butfirst :kept 5 print thing butfirst :kept]", "5\n"},
      {"[make \"g repeatword :kept 1 make \"g word :g \"! print :g print :kept]", grown.c_str()},
  });
}

TEST_F(ExtensionLibraries, RootsOfALibraryFollowTheCollector) {
  folder.Add("primitives_library", "primitives.so");
  Load();
  // pairof keeps both inputs and the tail as roots while it makes its two cells.
  for (int i = 0; i < 3; ++i) {
    // Twenty times "ab" makes a word of 40 characters. Building it and the list in three rounds,
    // with a full collection after each, would show a cell that the library had lost track of.
    Run("[make \"p pairof repeatword \"ab 20 [x y]]");
    BigClean();
    EXPECT_EQ(VariableText("p"), "[abababababababababababababababababababab [x y]]");
  }
  EXPECT_EQ(LibraryRootCount(), 0);
}

TEST_F(ExtensionLibraries, ACodeNoLibraryOwnsGivesNothingAndDropsItsInputs) {
  Load();
  // Two inputs are pushed to match the count passed below; they must be taken off even though no
  // library runs to use them.
  PushOperand(EmptyWord);
  PushOperand(EmptyWord);
  EXPECT_FALSE(RunDllPrimitive(450, 2));
  EXPECT_EQ(ErrorState.ErrorCode, 0);
  EXPECT_EQ(OperandCount(), 0);
}

TEST_F(ExtensionLibraries, TheLithuanianNamesOfALibraryAskBeforeTheyReplaceAProcedure) {
  folder.Add("primitives_library", "primitives.so");
  Load();
  Define("pora", "[[] [print 1]]");
  int asked = 0;
  NameLoadHooks hooks = CurrentNameLoadHooks();
  // The hook answers no and counts the questions. One is expected, because `pora` is the one
  // procedure defined here under a library name, and the refusal makes the whole entry return
  // false.
  hooks.askYesNo = [&](int, int) {
    ++asked;
    return false;
  };
  SetNameLoadHooks(hooks);
  EXPECT_FALSE(EnterSecondLanguagePrimitiveNames());
  EXPECT_EQ(asked, 1);
  // The hook refers to the local counter, so it must be gone before the test returns.
  hooks.askYesNo = nullptr;
  SetNameLoadHooks(hooks);
}

// The crossing itself, without a library: a variable of "library code" registered as a
// root gets the moved cell when the program hands control back to it.
using LibraryCalls = EvalTest;

// LibraryCallScope stands for the time a library runs, and ServiceScope for a call from it back
// into the program. The raw value is registered inside a service, and each later service runs a
// collection. When it ends, `kept` must hold the list's new place, which differs from the copy in
// `before`.
TEST_F(LibraryCalls, RegisteredVariablesFollowTheCollectorAndTheRootStack) {
  int depth = RootStackDepth();
  TavValue kept;
  {
    LibraryCallScope call;
    {
      ServiceScope service;
      kept = BuildValue("[a [b c] d]").raw();
      RegisterLibraryRoot(&kept);
    }
    TavValue before = kept;
    {
      ServiceScope service;
      BigClean();
    }
    EXPECT_NE(kept, before) << "the collector moved the list";
    EXPECT_EQ(DescribeValue(Value::FromRaw(kept)), "[a [b c] d]");
    {
      ServiceScope service;
      BigClean();
    }
    EXPECT_EQ(DescribeValue(Value::FromRaw(kept)), "[a [b c] d]");
  }
  // The registration outlasts the call in which it was made and has to be released explicitly.
  EXPECT_EQ(LibraryRootCount(), 1);
  ReleaseLibraryRoots(5);  // more than the library registered: only its own go
  EXPECT_EQ(LibraryRootCount(), 0);
  EXPECT_EQ(RootStackDepth(), depth);

  // Registered roots live on the root stack, so cutting that to its earlier depth drops this one
  // without a release.
  RegisterLibraryRoot(&kept);
  CutRootStack(depth);  // a catch point cuts it away
  EXPECT_EQ(LibraryRootCount(), 0);
}

// Entering the call copies the program's error into the block, low byte first: 0x02 and then 0x03
// make 0x0302. Leaving it copies the block back, so the 41 written there arrives as kErrorLibrary
// although the program's own state was cleared meanwhile.
TEST_F(LibraryCalls, TheErrorBlockCarriesTheErrorBothWays) {
  SetError(0x0302, EmptyWord);
  {
    LibraryCallScope call;
    ErrorBlock& block = ProgramErrorBlock();
    EXPECT_EQ(block[error_block::kErrorCode] | block[error_block::kErrorCode + 1] << 8, 0x0302);
    ClearError();  // the program's state is not looked at while the library runs
    block[error_block::kErrorCode] = 41;
    block[error_block::kErrorCode + 1] = 0;
  }
  EXPECT_EQ(ErrorState.ErrorCode, kErrorLibrary);
  ClearError();
}

// Two copies of the hook library: "hooks" and "second", in this order of names.
class TwoHookLibraries : public ExtensionLibraries {
 protected:
  void SetUp() override {
    ExtensionLibraries::SetUp();
    folder.Add("hooks_library", "a.so");
    folder.Add("hooks_library_second", "b.so");
    Load();
  }
};

// The menu starts with one popup holding one item. Each library adds one command at the top,
// making 1 + 2 = 3 entries, and a separator with a checked item in the popup, making 1 + 2 * 2 =
// 5.
TEST_F(TwoHookLibraries, EveryLibraryAddsItsMenuItemsInLoadOrder) {
  Menu menu;
  MenuItem file{100, kMenuPopup, ByteString::Ascii("File"), {MenuItem{101, 0, ByteString::Ascii("New"), {}}}};
  menu.items.push_back(file);
  SendMenuToDlls(menu);
  ASSERT_EQ(menu.items.size(), 3u);
  EXPECT_EQ(menu.items[1].command, 2000);
  EXPECT_EQ(menu.items[1].text, ByteString::Ascii("Library command"));
  EXPECT_EQ(menu.items[2].command, 2000);
  const std::vector<MenuItem>& popup = menu.items[0].items;
  ASSERT_EQ(popup.size(), 5u);
  EXPECT_TRUE(popup[1].IsSeparator());
  EXPECT_EQ(popup[2].command, 2001);
  EXPECT_EQ(popup[2].flags, kMenuChecked);
  // Outside the call no handle names a menu.
  EXPECT_EQ(TavGetMenuItemCount(1), -1);
  EXPECT_EQ(TavAppendMenu(1, 0, 2000, "late"), 0);
}

TEST_F(TwoHookLibraries, AskingQuestionsStopsAtTheFirstAnswer) {
  EXPECT_TRUE(OfferMessageToDlls(nullptr, TAV_WM_COMMAND, 2000, 0));
  EXPECT_EQ(VariableText("librarycommand"), "2000");
  // When no library answers, the result is false and the message is left to the program.
  EXPECT_FALSE(OfferMessageToDlls(nullptr, TAV_WM_COMMAND, 2005, 0));

  EXPECT_TRUE(AskDllsForHelp(nullptr, 4242));
  EXPECT_FALSE(AskDllsForHelp(nullptr, 4243));

  EXPECT_TRUE(AskDllsToSayError(false, 0, nullptr, 251, 0, 0));
  // Both libraries can answer this number, so "hooks" shows that the second was not asked after
  // the first had answered.
  EXPECT_EQ(VariableText("saidby"), "hooks");
  EXPECT_FALSE(AskDllsToSayError(false, 0, nullptr, 252, 0, 0));

  // 0x01FA has 250 in its low byte, the number that another test here looks up directly; both find
  // the library's own message.
  ErrorRecord record = GetErrorRecord(0x01FA);
  EXPECT_EQ(record.message, ByteString::Ascii("hooks failed with #H"));
  EXPECT_FALSE(record.detail.has_value());
  EXPECT_NE(GetErrorRecord(0x0004).message, record.message) << "other errors keep the program's texts";
}

TEST_F(TwoHookLibraries, ChoosersPreferTheNewExport) {
  ByteString text = ByteString::Ascii("failwith");
  bool handled = false;
  ChooserFlags flags;
  flags.appendReturn = true;
  EXPECT_EQ(AskDllsForChooser(nullptr, 500, &text, flags, Value(), &handled), 1);
  EXPECT_TRUE(handled);
  EXPECT_EQ(text, ByteString::Ascii("250\r"));

  // `handled` is still true from the call above, so the check below also proves that an unanswered
  // question sets it to false.
  text = ByteString::Ascii("fd");
  EXPECT_EQ(AskDllsForChooser(nullptr, 151, &text, flags, Value(), &handled), 0);
  EXPECT_FALSE(handled);
  EXPECT_EQ(text, ByteString::Ascii("fd"));
}

TEST_F(TwoHookLibraries, CommandLinesReachEveryLibrary) {
  // Unlike a question, the line goes on to the next library after the first has had it, so each
  // leaves its own variable.
  SendHistLineToDlls(ByteString::Ascii("print 1"));
  EXPECT_EQ(VariableText("hooksline"), "print 1");
  EXPECT_EQ(VariableText("secondline"), "print 1");
}

TEST_F(TwoHookLibraries, TheLibraryLoadedFirstAnswersFirst) {
  // SetUp has bound the libraries in the usual order, so they are freed before the same two are
  // loaded under exchanged names.
  FreeExtensionDlls();
  LibraryFolder other;
  other.Add("hooks_library_second", "a.so");
  other.Add("hooks_library", "b.so");
  LoadExtensionDllsFrom(other.path());
  EXPECT_TRUE(AskDllsToSayError(false, 0, nullptr, 251, 0, 0));
  EXPECT_EQ(VariableText("saidby"), "second");
  EXPECT_EQ(GetErrorRecord(250).message, ByteString::Ascii("second failed with #H"));
}

TEST_F(TwoHookLibraries, FreedLibrariesAreAskedNothing) {
  FreeExtensionDlls();
  EXPECT_EQ(ExtensionDllCount(), 0);
  // The same question is answered while the libraries are bound; after freeing, neither hooks nor
  // primitive codes may reach them.
  EXPECT_FALSE(AskDllsForHelp(nullptr, 4242));
  EXPECT_FALSE(RunDllPrimitive(500, 0));
}

}  // namespace
}  // namespace tav::testing
