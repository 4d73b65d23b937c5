#include "core/names/primitive_table.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/text_codec.h"

namespace tav {
namespace {

struct PrimitiveRow {
  uint16_t code;
  uint8_t defaultInputs;
  PrimitiveKind kind;
  uint8_t inputKinds;
  // Names separated by blanks, the full name first; Lithuanian ones written in UTF-8 and
  // turned into Windows-1257 bytes once, when the names are first asked for.
  std::string_view english;
  std::string_view lithuanian;
};

constexpr PrimitiveKind kKeyword = PrimitiveKind::Keyword;
constexpr PrimitiveKind kFixed = PrimitiveKind::Fixed;
constexpr PrimitiveKind kVariable = PrimitiveKind::Variable;

constexpr uint8_t Labels(unsigned first, unsigned second) {
  return static_cast<uint8_t>(first << 4 | second);
}

// code, default inputs, kind, chooser labels, English names, Lithuanian names.
// A primitive with no name in a language has "" there.
constexpr PrimitiveRow kRows[] = {
    {3, 2, kFixed, Labels(1, 2), "make", "tebus"},
    {4, 1, kFixed, kNoChooser, "setlogo", "nustatyk.sistemą nss"},
    {5, 1, kVariable, Labels(1, 0), "erase er", "trink"},
    {6, 0, kFixed, Labels(0, 0), "erall", "valyk.viską vv"},
    {7, 2, kFixed, Labels(12, 13), "gprop", "kitos.savybės ksv"},
    {8, 2, kFixed, Labels(2, 1), "name", "vadink"},
    {9, 1, kFixed, Labels(1, 0), "name?", "vardas?"},
    {10, 1, kFixed, Labels(12, 0), "plist", "savybės"},
    {11, 3, kFixed, kNoChooser, "pprop", "duok.savybes dksv"},
    {12, 2, kFixed, Labels(12, 13), "remprop", "šalink.savybę šsv"},
    {13, 1, kFixed, Labels(1, 0), "defined?", "aprašyta?"},
    {14, 0, kFixed, Labels(0, 0), "pps", "rodyk.savybes rdsv"},
    {15, 1, kFixed, Labels(1, 0), "primitive?", "komanda?"},
    {16, 1, kVariable, Labels(1, 0), "inc", "plius.vienas"},
    {17, 1, kVariable, Labels(1, 0), "dec", "be.vieno"},
    {18, 1, kVariable, Labels(1, 0), "bury", "paslėpk"},
    {19, 1, kVariable, Labels(1, 0), "unbury", "nepaslėptas nepaslėpta"},
    {20, 1, kFixed, Labels(1, 0), "thing", "reikšmė"},
    {21, 0, kVariable, kNoChooser, "bye", "iki"},
    {22, 0, kFixed, Labels(0, 0), "procs procedures", "procedūros"},
    {23, 0, kFixed, Labels(0, 0), "names", "vardu"},
    {24, 0, kFixed, Labels(0, 0), "props", "duok.savybę"},
    {25, 0, kFixed, Labels(0, 0), "buryall", "paslėpk.viską"},
    {26, 0, kFixed, Labels(0, 0), "buried", "paslėptus"},
    {27, 1, kFixed, Labels(3, 0), "setbury", "paslėptas paslėpta"},
    {28, 2, kFixed, Labels(12, 8), "setplist", "savybių.sąrašas"},
    {29, 1, kFixed, Labels(12, 0), "logo", "sistema ss"},
    {30, 2, kFixed, Labels(1, 8), "define", "aprašyk"},
    {31, 1, kFixed, Labels(1, 0), "text", "tekstas"},
    {32, kOptionalInputs, kVariable, kNoChooser, "save", "įrašyk"},
    {33, 1, kVariable, kNoChooser, "edit ed", "taisyk"},
    {34, 1, kFixed, Labels(9, 0), "load", "įkelk"},
    {35, 0, kFixed, kNoChooser, "to", "tai"},
    {36, 0, kFixed, kNoChooser, "end", "taškas"},
    {37, 0, kFixed, Labels(0, 0), "pots", "objektai"},
    {38, 1, kVariable, Labels(1, 0), "po", "objektų.turinys"},
    {39, 1, kVariable, Labels(11, 0), "setpath", "nurodyk.kelią nkl"},
    {40, 0, kVariable, Labels(0, 0), "path", "kelias"},
    {41, 1, kVariable, Labels(0, 0), "editfile edfile", "taisyk.bylą tb"},
    {42, 1, kVariable, Labels(6, 0), "dir", "katalogas"},
    {43, kOptionalInputs, kVariable, kNoChooser, "append", "pridėk"},
    {44, 1, kFixed, Labels(9, 0), "erasefile erfile", "šalink.bylą šb"},
    {45, 1, kFixed, Labels(9, 0), "file?", "byla?"},
    {46, 1, kVariable, Labels(9, 0), "loadpath", "įkelk.kelią įklkl"},
    {47, 1, kFixed, Labels(11, 0), "", ""},
    {48, 1, kFixed, Labels(11, 0), "", ""},
    {49, 1, kFixed, Labels(11, 0), "", ""},
    {50, 1, kFixed, Labels(11, 0), "", ""},
    {51, 1, kFixed, Labels(9, 0), "loadlibrary loadlib", "įkelk.biblioteką įklbb"},
    {52, kOptionalInputs, kVariable, kNoChooser, "savelibrary savelib", "įrašyk.biblioteką įrbb"},
    {53, 1, kVariable, Labels(8, 0), "setbuttons", "mygtukų.statos mgst"},
    {54, 0, kVariable, Labels(0, 0), "buttons", "mygtukai mg"},
    {55, 0, kFixed, Labels(0, 0), "showbuttons", "rodyk.mygtukus rdmg"},
    {56, 0, kFixed, Labels(0, 0), "hidebuttons", "slėpk.mygtukus slmg"},
    {57, 1, kFixed, Labels(0, 0), "debug", "koreguok"},
    {58, 0, kFixed, kNoChooser, "pause", "pauzė"},
    {59, 1, kFixed, Labels(8, 0), "setbuttonssize setbuttonsize", "nustatyk.mygtukų.dydį nmgdd"},
    {60, 0, kFixed, Labels(0, 0), "buttonssize buttonsize", "mygtukų.dydis mgdd"},
    {61, 1, kVariable, Labels(9, 0), "loadproblem", "įkelk.pamoką įklpm"},
    {62, 1, kFixed, Labels(9, 0), "closeproblem", "užverk.pamoką užpm"},
    {63, 1, kVariable, kNoChooser, "mci", "multiterpė"},
    {64, 1, kVariable, kNoChooser, "runprogram runprog", "vykdyk.programą vkpr"},
    {65, 1, kFixed, Labels(8, 0), "setlogosize", "pasirink.sistemos.statas pssst"},
    {66, 0, kFixed, Labels(0, 0), "logosize", "sistemos.statos ssst"},
    {67, 1, kVariable, kNoChooser, "chooser", "parinktis"},
    {68, 1, kFixed, Labels(11, 0), "", ""},
    {69, 1, kVariable, Labels(2, 0), "print pr", "rašyk"},
    {70, 1, kVariable, Labels(2, 0), "show sh", "parodyk"},
    {71, 1, kVariable, Labels(2, 0), "type", "rodyk"},
    {72, 0, kFixed, Labels(0, 0), "cleartext ct", "valyk.tekstą vtk"},
    {73, 0, kFixed, Labels(0, 0), "readlist rl", "skaityk.sąrašą sksr"},
    {74, 0, kFixed, Labels(0, 0), "readchar rc", "skaityk.ženklą skžn"},
    {75, 0, kFixed, Labels(0, 0), "key? rc?", "paspausta?"},
    {76, 0, kFixed, Labels(0, 0), "readword rw", "skaityk.žodį skžd"},
    {77, 0, kVariable, Labels(0, 0), "readkey", "kai.paspausta"},
    {78, 1, kFixed, Labels(4, 0), "setformat", "formatas"},
    {79, 1, kFixed, Labels(5, 0), "setcursor", "žymeklio.vieta žvt"},
    {80, 0, kFixed, Labels(0, 0), "cursor", "žymeklis"},
    {81, 1, kFixed, Labels(6, 0), "setprompt", "kukis"},
    {82, 1, kFixed, Labels(4, 0), "settc", "keisk.teksto.spalvą ktksp"},
    {83, 1, kVariable, Labels(8, 0), "printline pl", "spausdink.eilutę spel"},
    {84, 1, kFixed, Labels(9, 0), "readfrom", "skaityk.iš"},
    {85, 1, kFixed, Labels(9, 0), "printto", "rašyk.į"},
    {86, 0, kFixed, Labels(0, 0), "eof?", "bylos.pabaiga? bpb?"},
    {87, 0, kVariable, kNoChooser, "readlistdialog rld", "dialogas dl"},
    {88, kOptionalInputs, kVariable, kNoChooser, "printmemory printm", "spausdink.atmintinę spat"},
    {89, 1, kFixed, Labels(3, 0), "printtext printt", "spausdink.komandų.lauką spkl"},
    {90, 1, kVariable, Labels(3, 0), "printgraphics printg", "spausdink.vėžliuko.lauką spvl"},
    {91, 1, kFixed, Labels(2, 0), "setreadlistprompt setrlprompt", "sąrašo.kukis"},
    {92, 1, kFixed, Labels(2, 0), "first", "pirmas"},
    {93, 1, kFixed, Labels(2, 0), "last", "paskutinis"},
    {94, 1, kFixed, Labels(2, 0), "butfirst bf", "be.pirmo bpr"},
    {95, 1, kFixed, Labels(2, 0), "butlast bl", "be.paskutinio bps"},
    {96, 2, kVariable, Labels(2, 2), "sentence se", "gauk.sakinį gks"},
    {97, 2, kVariable, Labels(12, 12), "word", "gauk.žodį"},
    {98, 2, kVariable, Labels(12, 12), "image", "gauk.kaukę gkkk"},
    {99, 1, kFixed, Labels(12, 0), "ascii", "kodas"},
    {100, 1, kFixed, Labels(4, 0), "char", "ženklas"},
    {101, 1, kFixed, Labels(2, 0), "empty?", "tuščias? tuščia?"},
    {102, 2, kVariable, Labels(3, 3), "and", "kiekvienas"},
    {103, 2, kFixed, Labels(4, 2), "item", "dalis"},
    {104, 2, kVariable, Labels(2, 2), "list", "gauk.sąrašą gksr"},
    {105, 1, kFixed, Labels(2, 0), "list?", "sąrašas?"},
    {106, 2, kFixed, Labels(2, 8), "fput", "dėk.pirmu dpr"},
    {107, 2, kFixed, Labels(2, 8), "lput", "dėk.paskutiniu dps"},
    {108, 2, kFixed, Labels(2, 8), "member?", "narys?"},
    {109, 1, kFixed, Labels(3, 0), "not", "priešingai"},
    {110, 1, kFixed, Labels(2, 0), "number?", "skaičius?"},
    {111, 2, kVariable, Labels(3, 3), "or", "nors.vienas"},
    {112, 1, kFixed, Labels(2, 0), "word?", "žodis?"},
    {113, 2, kVariable, Labels(4, 4), "less?", "mažesnis?"},
    {114, 2, kVariable, Labels(4, 4), "greater?", "didesnis?"},
    {115, 2, kVariable, Labels(2, 2), "equal?", "lygūs?"},
    {116, 1, kFixed, Labels(2, 0), "count", "kiek"},
    {117, 1, kFixed, Labels(4, 0), "int", "sveikoji.dalis svdl"},
    {120, 1, kFixed, Labels(4, 0), "random", "bet.koks"},
    {121, 0, kFixed, Labels(0, 0), "randomize", "atsitiktinis"},
    {122, 1, kFixed, Labels(4, 0), "abs", "ilgis"},
    {123, 1, kFixed, Labels(4, 0), "arctan", "arctg"},
    {124, 1, kFixed, Labels(4, 0), "cos", "cos"},
    {125, 2, kFixed, Labels(4, 4), "difference", "skirtumas"},
    {126, 2, kVariable, Labels(4, 4), "product", "sandauga"},
    {127, 2, kFixed, Labels(4, 4), "quotient", "koeficientas"},
    {128, 2, kFixed, Labels(4, 4), "div", "sveikoji.dalyba"},
    {129, 2, kFixed, Labels(4, 4), "mod remainder", "liekana"},
    {130, 1, kFixed, Labels(4, 0), "round", "apvalink"},
    {131, 1, kFixed, Labels(4, 0), "sin", "sin"},
    {132, 1, kFixed, Labels(4, 0), "ln", "ln"},
    {133, 1, kFixed, Labels(4, 0), "exp", "exp"},
    {134, 1, kVariable, Labels(5, 0), "sound", "garsas"},
    {135, 1, kFixed, Labels(4, 0), "sqrt", "šaknis"},
    {136, 2, kVariable, Labels(4, 4), "sum", "suma"},
    {137, 1, kFixed, Labels(4, 0), "tan", "tg"},
    {138, 1, kFixed, Labels(4, 0), "wait", "lauk"},
    {139, 1, kVariable, Labels(8, 0), "play", "grok"},
    {140, 1, kVariable, Labels(8, 0), "playwave playw", "pagrok"},
    {141, 3, kFixed, kNoChooser, "replace", "keisk"},
    {142, 0, kFixed, kNoChooser, ".mem", ""},
    {143, 0, kFixed, kNoChooser, "", ""},
    {144, 0, kFixed, kNoChooser, ".cleanmem", ".išvalyk.atmintinę"},
    {145, 1, kFixed, Labels(4, 0), "systemmetrics", "metrika"},
    {146, 0, kFixed, kNoChooser, "clipboard", "krepšys"},
    {147, 0, kFixed, kNoChooser, "time", "laikas"},
    {148, 0, kVariable, kNoChooser, "timeword timew", "laikas.žodžiu lž"},
    {149, 0, kFixed, kNoChooser, "date", "data"},
    {150, 0, kVariable, kNoChooser, "dateword datew", "data.žodžiu dtž"},
    {151, 1, kFixed, Labels(4, 0), "forward fd", "priekin pr"},
    {152, 1, kFixed, Labels(0, 0), "left lt", "kairėn kr"},
    {153, 1, kFixed, Labels(0, 0), "right rt", "dešinėn dš"},
    {154, 0, kFixed, Labels(0, 0), "clearscreen cs", "valyk.vėžliuko.lauką vvl"},
    {155, 1, kFixed, Labels(4, 0), "back bk", "atgal at"},
    {156, 0, kFixed, Labels(0, 0), "heading", "kryptis"},
    {157, 0, kFixed, Labels(0, 0), "pencolour pc pencolor", "pieštuko.spalva psp"},
    {158, 0, kFixed, Labels(0, 0), "pendown pd", "piešim pš"},
    {159, 0, kFixed, Labels(0, 0), "penup pu", "eisim es"},
    {160, 0, kFixed, Labels(0, 0), "pos", "koks.x.y"},
    {161, 0, kFixed, Labels(0, 0), "home", "namo"},
    {162, 0, kFixed, Labels(0, 0), "hideturtle ht", "slėpkis"},
    {163, 0, kFixed, Labels(0, 0), "showturtle st", "rodykis"},
    {164, 0, kFixed, Labels(0, 0), "shown?", "matomas?"},
    {165, 1, kFixed, Labels(0, 0), "setheading seth", "žvelk"},
    {166, 1, kFixed, Labels(0, 0), "setpencolour setpc setpencolor", "pasirink.pieštuko.spalvą ppsp"},
    {167, 1, kFixed, Labels(5, 0), "setpos", "eik.į"},
    {168, 1, kFixed, Labels(4, 0), "setx", "eik.x"},
    {169, 2, kFixed, Labels(4, 4), "setxy", "eik.x.y"},
    {170, 1, kFixed, Labels(4, 0), "sety", "eik.y"},
    {171, 0, kFixed, Labels(0, 0), "xcor", "koks.x"},
    {172, 0, kFixed, Labels(0, 0), "ycor", "koks.y"},
    {173, 1, kFixed, Labels(0, 0), "setshape", "keisk.kaukę"},
    {174, 1, kFixed, Labels(0, 0), "setpenwidth setpw", "pasirink.pieštuko.storį pps"},
    {175, 0, kFixed, Labels(0, 0), "graphicscreen gs", "vėžliuko.laukas vl"},
    {176, 0, kFixed, Labels(0, 0), "textscreen ts", "komandų.laukas kl"},
    {177, 0, kFixed, Labels(0, 0), "splitscreen ss", "skelk.ekraną"},
    {178, 1, kVariable, Labels(8, 0), "tell", "dėmesio"},
    {179, 0, kFixed, Labels(0, 0), "who", "kas"},
    {180, 2, kFixed, Labels(9, 10), "ask", "tik"},
    {181, 1, kFixed, Labels(10, 0), "each", "paeiliui"},
    {182, 2, kVariable, Labels(0, 0), "maketurtle", "kurk.vėžliuką krv"},
    {183, 0, kFixed, Labels(0, 0), "allturtles all", "visi"},
    {184, 1, kFixed, kNoChooser, "putimage", "dėk.kaukę dkk"},
    {185, 1, kFixed, Labels(8, 0), "getimage", "imk.kaukę imkk"},
    {186, 2, kFixed, Labels(0, 0), "loadimage", "įkelk.kaukę įklkk"},
    {187, 2, kVariable, kNoChooser, "saveimage", "įrašyk.kaukę įrkk"},
    {188, 1, kFixed, Labels(0, 0), "setpattern", "pasirink.raštą prš"},
    {189, 0, kFixed, Labels(0, 0), "pattern", "raštas rš"},
    {190, 0, kFixed, Labels(0, 0), "penwidth pw", "pieštuko.storis ps"},
    {191, 1, kFixed, Labels(12, 0), "setpen", "būsena"},
    {192, 0, kFixed, Labels(0, 0), "pen", "pieštukas"},
    {193, 0, kFixed, Labels(0, 0), "penreverse px", "keisim ks"},
    {194, 0, kFixed, Labels(0, 0), "penerase pe", "trinsim tr"},
    {195, 0, kFixed, Labels(0, 0), "draw", "pradžių.pradžia pp"},
    {196, 0, kVariable, Labels(0, 0), "window", "langas"},
    {197, 0, kVariable, Labels(0, 0), "wrap", "palik"},
    {198, 1, kFixed, Labels(5, 0), "towards", "kiek.link"},
    {199, 0, kFixed, Labels(0, 0), "fill", "spalvink"},
    {200, 1, kFixed, Labels(0, 0), "setfillcolour setfc setfillcolor", "pasirink.spalvinimo.spalvą pssp"},
    {201, 0, kFixed, Labels(0, 0), "fillcolour fc fillcolor", "spalvinimo.spalva ssp"},
    {202, 1, kFixed, Labels(0, 0), "setfillpattern setfp", "pasirink.spalvinimo.raštą psrš"},
    {203, 0, kFixed, Labels(0, 0), "fillpattern fp", "spalvinimo.raštas srš"},
    {204, 1, kFixed, Labels(7, 0), "setfillmode", "pasirink.spalvinimo.statas psst"},
    {205, 1, kFixed, Labels(8, 0), "polygon", "nuspalvintas.daugiakampis nsdg"},
    {206, 1, kFixed, Labels(8, 0), "polygonline", "daugiakampis dg"},
    {207, 0, kFixed, Labels(0, 0), "dot", "taškelis tš"},
    {208, 1, kVariable, Labels(0, 0), "setbackground setbg", "keisk.foną"},
    {209, 0, kFixed, Labels(0, 0), "background bg", "fonas"},
    {210, 1, kFixed, kNoChooser, "image?", "kaukė?"},
    {211, 1, kVariable, Labels(2, 0), "ttext tt", "piešk.tekstą pštk"},
    {212, 2, kFixed, Labels(1, 8), "setttext settt", "teksto.statos tkst"},
    {213, 2, kFixed, kNoChooser, "savebitmap", "įrašyk.bmp.bylą įrbmp"},
    {214, 1, kFixed, Labels(9, 0), "loadbitmap", "įkelk.bmp.bylą įklbmp"},
    {215, 1, kVariable, Labels(9, 0), "savescreen", "įrašyk.vėžliuko.lauką įrvl"},
    {216, 1, kVariable, Labels(0, 0), "loadscreen", "įkelk.vėžliuko.lauką įklvl"},
    {217, 1, kFixed, Labels(8, 0), "setgs", "pasirink.vėžliuko.lauko.statas pvlst"},
    {218, 1, kFixed, Labels(4, 0), "setts", "komandų.lauko.dydis kldd"},
    {219, 0, kFixed, Labels(0, 0), "getgs", "vėžliuko.lauko.statos vlst"},
    {220, 0, kFixed, Labels(0, 0), "getts", "komandų.lauko.statos klst"},
    {221, 1, kFixed, Labels(7, 0), "setimode", "kaukės.statos kkst"},
    {222, 1, kVariable, Labels(12, 0), "eraseturtle erturtle", "šalink.vėžliuką šv"},
    {223, 0, kFixed, Labels(0, 0), "clean", "valyk"},
    {224, 0, kFixed, Labels(0, 0), "stamp", "trept"},
    {225, 0, kFixed, Labels(0, 0), "getshape", "kaukė"},
    {226, 0, kFixed, Labels(0, 0), "mouse", "pelė"},
    {227, 0, kFixed, Labels(0, 0), "touched", "paliestas"},
    {228, 1, kFixed, kNoChooser, "imagesize", "kaukės.dydis kkdd"},
    {229, 1, kFixed, Labels(4, 0), "setframe setphase", "keisk.kadrą"},
    {230, 0, kFixed, Labels(0, 0), "frame phase", "kadras"},
    {231, 1, kFixed, Labels(3, 0), "setframemode setphasemode", "naudosim.kadrus"},
    {232, 1, kFixed, Labels(8, 0), "reorder", "rikiuok"},
    {233, 0, kFixed, Labels(0, 0), "turtlestate", "vėžliuko.statos vst"},
    {234, 0, kFixed, Labels(0, 0), "dotcolour dotcolor", "spalva.po"},
    {235, 1, kFixed, kNoChooser, "setmousecursor setmc", "pasirink.pelę ppl"},
    {236, 1, kFixed, Labels(8, 0), "setpenstate", "pasirink.pieštuko.statas ppst"},
    {237, 0, kFixed, Labels(0, 0), "penstate", "pieštuko.statos pst"},
    {238, 0, kFixed, Labels(0, 0), "showspeedbar", "rodyk.parankinę rdpr"},
    {239, 0, kFixed, Labels(0, 0), "hidespeedbar", "slėpk.parankinę slpr"},
    {240, 0, kFixed, Labels(0, 0), "resetpalette resetpal", "šalink.paletę špl"},
    {241, 2, kFixed, kNoChooser, "sethotspot", "pasirink.židinį pžd"},
    {242, 1, kFixed, kNoChooser, "hotspot", "židinys"},
    {243, 1, kFixed, Labels(4, 0), "setshapecolour setshapecolor", "kaukė.be.spalvos kkbsp"},
    {244, 0, kFixed, Labels(0, 0), "shapecolour shapecolor", "kaukės.spalva kksp"},
    {245, 0, kFixed, Labels(0, 0), "emptyimage", "tuščia.kaukė tkk"},
    {246, 1, kFixed, Labels(6, 0), "textsize", "teksto.dydis tkdd"},
    {247, 1, kVariable, Labels(8, 0), "inside?", "viduje?"},
    {248, 1, kVariable, Labels(8, 0), "outside?", "išorėje?"},
    {249, 0, kFixed, Labels(0, 0), "shapepos", "kaukės.vieta"},
    {250, 0, kFixed, Labels(0, 0), "getwindow", "lango.statos"},
    {251, 1, kFixed, Labels(8, 0), "overlap?", "persidengia?"},
    {252, 0, kVariable, Labels(0, 0), "overlapped", "persidengiantys"},
    {253, 0, kVariable, kNoChooser, "readlistturtle rlt", "klausk"},
    {254, 0, kFixed, kNoChooser, "mousestate", "pelės.statos"},
    {255, 1, kFixed, Labels(10, 0), "run", "vykdyk"},
    {256, 2, kFixed, Labels(4, 10), "repeat", "kartok"},
    {257, 0, kFixed, Labels(0, 0), "repcount repc", "kartojimai"},
    {258, 1, kFixed, Labels(2, 0), "output op", "grąžink"},
    {259, 1, kVariable, Labels(12, 0), "local", "vidinis"},
    {260, 1, kFixed, Labels(10, 0), "iffalse iff", "jei.melas"},
    {261, 1, kFixed, Labels(10, 0), "iftrue ift", "jei.tiesa"},
    {262, 0, kFixed, Labels(0, 0), "stop", "baik"},
    {263, 2, kFixed, kNoChooser, "catch", "čiupk"},
    {264, 1, kFixed, kNoChooser, "throw", "po"},
    {265, 0, kFixed, Labels(0, 0), "error", "klaida"},
    {266, 2, kFixed, Labels(0, 0), "makeerror", "tebus.klaida"},
    {267, 0, kKeyword, kNoChooser, "false", "melas"},
    {268, 0, kKeyword, kNoChooser, "true", "tiesa"},
    {269, 0, kKeyword, kNoChooser, "toplevel", "grįžk"},
    {270, 0, kKeyword, kNoChooser, "codearea", "kodo.sritis"},
    {271, 1, kFixed, Labels(3, 0), "waituntil", "lauk.kol"},
    {272, 3, kFixed, kNoChooser, "if", "jeigu"},
    {273, 1, kFixed, Labels(3, 0), "test", "bandyk"},
    {274, 2, kFixed, kNoChooser, "+", ""},
    {275, 2, kFixed, kNoChooser, "-", ""},
    {276, 2, kFixed, kNoChooser, "*", ""},
    {277, 2, kFixed, kNoChooser, "/", ""},
    {278, 1, kFixed, kNoChooser, "(", ""},
    {279, 1, kFixed, kNoChooser, ")", ""},
    {280, 2, kFixed, kNoChooser, "<", ""},
    {281, 2, kFixed, kNoChooser, ">", ""},
    {282, 2, kFixed, kNoChooser, "<=", ""},
    {283, 2, kFixed, kNoChooser, ">=", ""},
    {284, 2, kFixed, kNoChooser, "<>", ""},
    {285, 2, kFixed, kNoChooser, "=", ""},
    {297, 1, kVariable, Labels(2, 0), "messagebox", "pranešimas"},
    {298, 2, kFixed, Labels(8, 10), "while", "kol"},
    {299, 3, kFixed, kNoChooser, "for", "ciklas"},
    {300, 3, kFixed, kNoChooser, "foreach", "kiekvienam"},
    {301, 2, kFixed, Labels(2, 8), "case", "rinkis"},
    {304, 2, kFixed, Labels(2, 8), "member", "narys"},
    {305, 2, kFixed, Labels(2, 8), "butmember", "be"},
    {306, 2, kFixed, Labels(2, 8), "frommember", "nuo.nario"},
    {307, 1, kFixed, Labels(2, 0), "pick", "pasirink"},
    {308, 1, kFixed, Labels(2, 0), "shuffle", "sumaišyk"},
    {309, 2, kFixed, kNoChooser, "apply", "kreipkis"},
    {310, 2, kVariable, kNoChooser, "map", "išdėstyk"},
    {311, 2, kFixed, kNoChooser, "filter", "filtras"},
    {312, 3, kFixed, kNoChooser, "generate", "daryk"},
    {313, 1, kFixed, Labels(5, 0), ".windowspos", ".lango.vieta"},
    {314, 1, kVariable, kNoChooser, "ignore", "nepaisyk"},
    {315, 3, kFixed, kNoChooser, "openvideo", "rodyk.filmą"},
    {316, 1, kFixed, Labels(12, 0), "closevideo", "baik.filmą"},
    {317, 1, kFixed, kNoChooser, ".primitives", ".komandos"},
    {318, 1, kFixed, Labels(2, 0), "reverse .reverse", "atvirkščiai .atvirkščiai"},
    {319, 1, kFixed, Labels(5, 0), "setmousepos .setmousepos", "pelės.vieta .pelės.vieta"},
    {320, 2, kVariable, Labels(4, 4), ".and", ""},
    {321, 2, kVariable, Labels(4, 4), ".or", ""},
    {322, 2, kVariable, Labels(4, 4), ".xor", ".bet.kuris"},
    {323, 1, kFixed, Labels(4, 0), ".not", ""},
    {324, 2, kVariable, Labels(1, 2), "let", "tebūnie"},
    {325, 1, kFixed, Labels(3, 0), "setboxmode", "naudosim.pranešimą npr"},
    {326, 1, kFixed, Labels(8, 0), "setbox", "pranešimo.statos prst"},
    {327, 1, kVariable, Labels(12, 0), "getbox", "parinktys"},
};

constexpr size_t kRowCount = std::size(kRows);
static_assert(kRowCount == kPrimitiveDescriptorCount);

constexpr bool CodesAscendAndStayInRange() {
  uint16_t previous = 0;
  for (const PrimitiveRow& row : kRows) {
    if (row.code <= previous || row.code < kFirstPrimitiveCode || row.code > kLastBuiltInCode) {
      return false;
    }
    previous = row.code;
  }
  return true;
}
static_assert(CodesAscendAndStayInRange());

constexpr std::array<PrimitiveDescriptor, kRowCount> MakeDescriptors() {
  std::array<PrimitiveDescriptor, kRowCount> out{};
  for (size_t i = 0; i < kRowCount; ++i) {
    out[i] = {kRows[i].code, kRows[i].defaultInputs, kRows[i].kind, kRows[i].inputKinds};
  }
  return out;
}
constexpr std::array<PrimitiveDescriptor, kRowCount> kDescriptors = MakeDescriptors();

// Row of each code 0..327, -1 for a code without descriptor.
constexpr std::array<int16_t, kFirstLibraryCode> MakeRowIndex() {
  std::array<int16_t, kFirstLibraryCode> index{};
  index.fill(-1);
  for (size_t i = 0; i < kRowCount; ++i) index[kRows[i].code] = static_cast<int16_t>(i);
  return index;
}
constexpr std::array<int16_t, kFirstLibraryCode> kRowIndex = MakeRowIndex();

std::vector<ByteString> SplitNames(std::string_view utf8) {
  std::vector<ByteString> names;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find(' ', start);
    if (end == std::string_view::npos) end = utf8.size();
    bool lossless = false;
    names.push_back(FromUtf8(utf8.substr(start, end - start), '?', &lossless));
    // Every letter of the table exists in Windows-1257; a name that lost one would be a
    // name nobody can type.
    if (!lossless) std::abort();
    start = end + 1;
  }
  return names;
}

struct NameLists {
  std::array<std::vector<ByteString>, kRowCount> english;
  std::array<std::vector<ByteString>, kRowCount> lithuanian;
};

const NameLists& Names() {
  static const NameLists lists = [] {
    NameLists built;
    for (size_t i = 0; i < kRowCount; ++i) {
      built.english[i] = SplitNames(kRows[i].english);
      built.lithuanian[i] = SplitNames(kRows[i].lithuanian);
    }
    return built;
  }();
  return lists;
}

}  // namespace

std::span<const PrimitiveDescriptor> PrimitiveTable() { return kDescriptors; }

const PrimitiveDescriptor* FindPrimitiveDescriptor(uint16_t code) {
  if (code >= kRowIndex.size() || kRowIndex[code] < 0) return nullptr;
  return &kDescriptors[static_cast<size_t>(kRowIndex[code])];
}

uint8_t GetPrimitiveInputKinds(uint16_t code) {
  const PrimitiveDescriptor* descriptor = FindPrimitiveDescriptor(code);
  return descriptor ? descriptor->inputKinds : 0;
}

const std::vector<ByteString>& BuiltInPrimitiveNames(uint16_t code, NameLanguage language) {
  static const std::vector<ByteString> kNone;
  if (code >= kRowIndex.size() || kRowIndex[code] < 0) return kNone;
  auto row = static_cast<size_t>(kRowIndex[code]);
  return language == NameLanguage::English ? Names().english[row] : Names().lithuanian[row];
}

}  // namespace tav
