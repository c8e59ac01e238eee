// Every window of Orva, created once at start in the order of their numbers.
#pragma once
#include "common/dialogs.h"

#include <filesystem>
#include <memory>

namespace orva {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm11;
class TForm10;
class TForm12;
class TForm13;
class TForm16;
class TForm19;
class TForm20;
class TForm23;
class TForm24;
class TForm26;
class TForm27;
class TForm29;
class TForm30;
class TForm32;
class TForm33;
class TForm35;
class TForm14;
class TForm15;
class TForm17;
class TForm18;
class TForm21;
class TForm25;
class TForm28;
class TForm34;
class TForm36;
class TForm37;

struct OrvaWindows {
  std::unique_ptr<TForm1> Form1;
  std::unique_ptr<TForm2> Form2; // the atom table
  std::unique_ptr<TForm3> Form3; // the chemical formula
  std::unique_ptr<TForm4> Form4; // the HFIX coding rules
  std::unique_ptr<TForm5> Form5; // the job commands
  std::unique_ptr<TForm6> Form6; // the instruction editor
  std::unique_ptr<TForm7> Form7; // disagreeable reflections for OMIT
  std::unique_ptr<TForm8> Form8; // split atoms from the listing
  std::unique_ptr<TForm9> Form9; // the peaks
  std::unique_ptr<TForm11> Form11; // the text editor
  std::unique_ptr<TForm10> Form10; // the CIF editor
  std::unique_ptr<TForm12> Form12; // the distance list
  std::unique_ptr<TForm13> Form13; // the file list
  std::unique_ptr<TForm16> Form16; // distances and angles
  std::unique_ptr<TForm19> Form19; // about Orva
  std::unique_ptr<TForm20> Form20; // the web resources
  std::unique_ptr<TForm23> Form23; // fixing codes and free variables
  std::unique_ptr<TForm24> Form24; // the one-atom editor
  std::unique_ptr<TForm26> Form26; // overall shifts
  std::unique_ptr<TForm27> Form27; // global edition
  std::unique_ptr<TForm29> Form29; // working coordinates
  std::unique_ptr<TForm30> Form30; // the parameter setter
  std::unique_ptr<TForm32> Form32; // quick references
  std::unique_ptr<TForm33> Form33; // the refinement guide
  std::unique_ptr<TForm35> Form35; // the CIF generation notes
  std::unique_ptr<TForm14> Form14; // the packing view range
  std::unique_ptr<TForm15> Form15; // the ellipse parameters
  std::unique_ptr<TForm17> Form17; // the element definitions
  std::unique_ptr<TForm18> Form18; // the graphics colours and settings
  std::unique_ptr<TForm21> Form21; // "Wait!" during a search
  std::unique_ptr<TForm25> Form25; // the Gaussian job
  std::unique_ptr<TForm28> Form28; // locating an atom, atoms or a group
  std::unique_ptr<TForm34> Form34; // the bond length of a locate
  std::unique_ptr<TForm36> Form36; // editing one line of the CIF editor
  std::unique_ptr<TForm37> Form37; // the least-squares planes
  // Further windows are added here as they are built, in the order of their numbers.

  OrvaWindows(common::Dialogs& dialogs, const std::filesystem::path& startupDir);
  ~OrvaWindows();
};

// The program folder: the current folder when it holds elems.inf, else the executable's folder.
std::filesystem::path ProgramFolder(const std::filesystem::path& executableDir);

} // namespace orva
