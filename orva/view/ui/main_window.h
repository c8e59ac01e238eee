// The main window of Orva: the drawing area, its menus and the controls that hold shared values.
//
// TForm1 is declared here once; its methods are defined by subsystem:
//   orva/shelx/ui/main_window_files.cpp    start, settings files, opening, file list
//   orva/shelx/ui/main_window_shelx.cpp    reading and saving instruction files, checks
//   orva/view/ui/main_window_view.cpp      layout, drawing, navigation, view switches
//   orva/editing/ui/main_window_editing.cpp picking, mouse modes, Apply
// Each subsystem keeps its members in its own section below; add to your section only.
#pragma once
#include "common/dialogs.h"
#include "orva/model/workspace.h"
#include "orva/view/renderer.h"
#include "orva/editing/apply.h"
#include "orva/editing/picking.h"
#include "orva/shelx/formula.h"

#include <QMainWindow>
#include <map>
#include <memory>

class QMenu;
class QAction;
class QPlainTextEdit;
class QSpinBox;
class QSlider;
class QLineEdit;
class QToolButton;
class QPushButton;
class QCheckBox;
class QLabel;

namespace orva {

class PaintBox;
struct OrvaWindows;
struct LocateState;

class TForm1 : public QMainWindow {
  Q_OBJECT
public:
  // `dialogs` must outlive the window; `startupDir` is the program folder.
  TForm1(common::Dialogs& dialogs, std::filesystem::path startupDir, QWidget* parent = nullptr);
  ~TForm1() override;

  Workspace ws;
  common::Dialogs& dialogs;
  OrvaWindows* windows = nullptr; // the other windows, set once they are created

  // The one notification of model changes: every command that changes atoms, peaks or header
  // lines (open, import, Apply, peak deletion, overlay, header edits) ends with this call, and
  // the windows that show part of the model refill from ModelChanged while they are shown.
  void NotifyModelChanged();
signals:
  void ModelChanged();

  // ---- files (orva/shelx/ui/main_window_files.cpp) ----
public slots:
  void Open1Click();
  void RefleshFile();
  void StringGrid2DblClick(const std::string& name);
  void ReOpenthePreviousins1Click();
  void OpentheBackupthelastedition1Click();
public:
  void ClearGrids1Click();
  void clearpeaksClick();
  // Right after a new structure replaced the model (open or import): the controls and lists
  // that described the previous one start afresh.
  void StartFreshStructure();
  // Graphics settings, array_max.inf and sizing; false when the command must stop.
  bool GraphicsSettings1Click();
  QMenu* FileMenu = nullptr;
  QAction* OpenAction = nullptr;
  QAction* FileListAction = nullptr;
  QAction* ReOpenResAction = nullptr;
  QAction* ReOpenInsAction = nullptr;
  QAction* ExitAction = nullptr;
  QPlainTextEdit* Memo1 = nullptr; // preview of the file selected in the file list
  // Items of other subsystems go into FileMenu before ExitAction, which stays last.
private:
  // The reader run shared by the open commands. On refusal the caption set for the file is
  // taken back and false returned; name, buffer and model stay as they were.
  bool ReadAcceptedFile(const std::filesystem::path& path, std::vector<std::string> buffer,
                        const QString& previousCaption, bool resetSelection);
  // The result and re-open commands on `path` (silent when it has no TITL head).
  void ReopenFile(const std::filesystem::path& path);
  void SetOpenCaption(const std::filesystem::path& path);

  // ---- instruction files (orva/shelx/ui/main_window_shelx.cpp) ----
public:
  // Builds the model from `file`; on success the model, CurrentFileName and FileBuffer are
  // replaced. False when the file was refused: everything stays as it was.
  bool FileProcess(const std::filesystem::path& file);
public slots:
  void Save1Click();
public:
  void DuplicationCheckClick();
  void NonPosCheckClick();
  QAction* SaveAction = nullptr; // "Save *.ins", enabled once a file is open
  // The hidden two-column list shown by F10: duplicate labels or non-positive atoms.
  std::vector<std::array<std::string, 2>> StringGrid3{{"", ""}};

  // ---- view (orva/view/ui/main_window_view.cpp) ----
public:
  void InitGraphics();
  void UnitCellClick();
  void DetectMaxMin();
  void DetectConnection();
  void DrawMolecule();
  PaintBox* PaintBox1 = nullptr;
  // Refills the distance list from the bond lists.
  void ShowDistances();
  // The control values the renderer reads.
  RenderOptions ViewRenderOptions() const;
  void FormResize();
  int RedrawCount = 0; // drawings so far (tests count them)
public slots:
  void SpinEdit1Change();
  void TrackBar7Change();
  void SpinX();
  void SpinY();
  void SpinZ();
  void RotateX();
  void RotateY();
  void RotateZ();
  void RXClick();
  void RYClick();
  void RZClick();
  void RotYStereo1Click();
  void RotateMClick();
  void SXClick();
  void SYClick();
  void SZClick();
  void TrackBar4Change();
  void TrackBar5Change();
  void TrackBar6Change();
  void SpinEdit8Change();
  void SpinEdit9Change();
  void SpinEdit10Change();
  void SpinEdit11Change();
  void TrackBar8Change();
  void SpinButton1UpClick();
  void SpinButton1DownClick();
  void InitializeView1Click();
  void SpinEdit5Change();
  void SpinEdit7Change();
  void SpinEdit6Change();
  void SpinEdit25Change();
  void ShowDistances1Click();
  void Thresholds1Click();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox29Click();
  void CheckBox30Click();
  void ShowLabels1Click();
  void ShowHAtoms1Click();
  void HideHatoms1Click();
  void SpotHAtomsClick();
  void ShowPeaks2Click();
  void ExpandHAtoms1Click();
  void ExpandPeaks1Click();
  void ShowCells2Click();
  void NumericalPositions1Click();
  void TrackingBars1Click();
public:
  // Navigation row: zoom, rotations, depth slab, shifts and the shift speed.
  QSpinBox *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr, *SpinEdit4 = nullptr,
           *SpinEdit11 = nullptr, *SpinEdit8 = nullptr, *SpinEdit9 = nullptr, *SpinEdit10 = nullptr,
           *SpinEdit32 = nullptr;
  QSlider *TrackBar1 = nullptr, *TrackBar2 = nullptr, *TrackBar3 = nullptr, *TrackBar4 = nullptr,
          *TrackBar5 = nullptr, *TrackBar6 = nullptr, *TrackBar7 = nullptr, *TrackBar8 = nullptr;
  // Thresholds panel: "BndThr", "PkBThr", "PksThr" and its four digit spinners.
  QWidget* Panel4 = nullptr;
  QSpinBox *SpinEdit5 = nullptr, *SpinEdit7 = nullptr, *SpinEdit6 = nullptr, *SpinEdit27 = nullptr,
           *SpinEdit28 = nullptr, *SpinEdit29 = nullptr;
  QLineEdit* Edit8 = nullptr;
  // Action panel at the right edge: the drawing-width buttons and the label size.
  QWidget* Panel5 = nullptr;
  QToolButton *SpinButton1Up = nullptr, *SpinButton1Down = nullptr;
  QSpinBox* SpinEdit26 = nullptr;
  QMenu* ViewMenu = nullptr;
  QAction *ShowLabels1 = nullptr, *ShowHAtoms1 = nullptr, *HideHatoms1 = nullptr,
          *SpotHAtoms = nullptr, *ShowPeaks2 = nullptr, *ExpandHAtoms1 = nullptr,
          *ExpandPeaks1 = nullptr, *ShowCells2 = nullptr, *NumericalPositions1 = nullptr,
          *TrackingBars1 = nullptr, *Thresholds1 = nullptr, *InitializeView1 = nullptr,
          *ShowDistances1 = nullptr;
private:
  void LayoutViewControls();
  void SetNavigationRowVisible(bool spinners, bool trackBars);
  void RedrawIfOpen();
  // The zoom spinner's limit from the view centre as it is now (ZoomLimit).
  void SetZoomLimit();
  QMenu* MenuNamed(const QString& title);
  bool resizePending_ = false;

  // ---- editing (orva/editing/ui/main_window_editing.cpp) ----
public:
  void ClearButtonClick();
  void InitGBttns1Click();
  void SelMemClearClick();
  void RestoreModeClick();
  // A command of the mode menu: the handlers Name1Click .. AngleVec1vsVec2Click.
  void ModeCommandClick(ModeCommand command);
  // Mouse events of the drawing surface (x, y in its pixels).
  // `turn` (radians about the view's y axis) is the stereo angle of the right stereo image: a
  // press there is measured against the model as that image draws it.
  void PaintBox1MouseDown(MouseButton button, PickModifiers mods, double x, double y,
                          double turn = 0);
  void PaintBox1MouseMove(double x, double y);
  void PaintBox1MouseUp();
  void PaintBox1DblClick(MouseButton button, PickModifiers mods, double x, double y,
                         double turn = 0);
  // The values the picking and Apply take from the mode inputs.
  PickControls ModePickControls() const;
  ApplyControls ModeApplyControls() const;
  // The formula engine (orva/shelx/ui/formula_window.cpp): a refresh, or a formula command.
  void ElemParamsClick(FormulaRequest request = FormulaRequest::Refresh);
  void ElementPickerRange(int max);
public slots:
  void ApplyButtonClick();
  void ReSelectClick();
  void ReverseSelectClick();
  void Rotate1Click();
  void Panel2MouseDown();
  void Panel3MouseDown();
  void SpinEdit20Change();
  void SpinEdit30Change();
  void SpinEdit31Change();
  void DispBondClick();
  void CellParams1Click();
public:
  QMenu* PopupMenu3 = nullptr; // the mode menu
  QAction* Rotate1 = nullptr;
  std::map<ModeCommand, QAction*> PopupMenu3Items;
  QPushButton *Panel2 = nullptr, *Panel3 = nullptr; // "Mouse Rotation" and the mode indicator
  QPushButton *ApplyButton = nullptr, *ClearButton = nullptr, *ReSelect = nullptr,
              *ReverseSelect = nullptr, *InitGBttns1 = nullptr;
  QWidget* ModeInputsBar = nullptr; // the mode inputs on the drawing area
  QSpinBox *SpinEdit20 = nullptr, *SpinEdit21 = nullptr, *SpinEdit22 = nullptr,
           *SpinEdit23 = nullptr, *SpinEdit24 = nullptr, *SpinEdit30 = nullptr,
           *SpinEdit31 = nullptr;
  QLineEdit *Edit5 = nullptr, *Edit6 = nullptr, *Edit9 = nullptr, *Edit10 = nullptr;
  QCheckBox *CheckBox37 = nullptr, *DispBond = nullptr;
  QLabel *Label8 = nullptr, *Label9 = nullptr;
  QAction* CellParams1 = nullptr; // "Formula/Cell"
private:
  void SyncModeWidgets();
  void PlaceModeIndicators();
  bool eventFilter(QObject* watched, QEvent* event) override;

  // ---- Apply actions, group move, one-atom commands, work panel, maintenance view
  //      (orva/editing/ui/main_window_apply.cpp) ----
public slots:
  void Center1Click();
  void Adopt1Click();
  void Delete1Click();
  void ShowHideClick();
  void N24Click();
  void MVUpdateClick();
  void UndoMoveClick();
  void MovePksClick();
public:
  // The view steps of Apply's result, in the order the actions need them.
  void RunApplyResult(const ApplyResult& r);
  QMenu* PopupMenu1 = nullptr; // the one-atom menu
  QAction *Center1 = nullptr, *N20 = nullptr, *Adopt1 = nullptr, *Locate1 = nullptr,
          *Delete1 = nullptr;
  QAction* N24 = nullptr; // "Maintenance Only"
  QPushButton *ShowHide = nullptr, *MVUpdate = nullptr, *UndoMove = nullptr, *MovePks = nullptr;
  QWidget *GroupBox1 = nullptr, *GroupBox2 = nullptr; // the maintenance view
  std::map<MouseMode, QCheckBox*> ModeBoxes;          // the mode boxes of GroupBox1
  std::array<int, 2> PopupAtom{0, 0}; // the atom the one-atom menu was opened on
private:
  void BuildApplyUi();
  void OneAtomCommand(MouseMode box);
  void SyncMaintenanceBoxes();

  // ---- stereo pair, displacement images, restraint-pick picture, settings windows
  //      (orva/view/ui/main_window_pictures.cpp) ----
public:
  // Draws the pictures that need more than one finished image on PaintBox1: the stereo pair
  // on PaintBox3 and PaintBox4, the restraint-pick picture in two stages. False for others.
  bool DrawSpecialPicture();
  // After the graphics settings were read: the settings window and the stereo images follow.
  void GraphicsSettingsLoaded();
  // Widths from "Stereo Separation", PaintBox3 against the left edge of PaintBox4.
  void SizeStereoImages();
  PaintBox *PaintBox3 = nullptr, *PaintBox4 = nullptr;
  QSpinBox* SpinEdit25 = nullptr; // the U pair of the displacement image
  QAction *Ellipse1 = nullptr, *Stereo1 = nullptr, *EllipesParams1 = nullptr,
          *DefineElements1 = nullptr, *GraphicsColors1 = nullptr;
public slots:
  void CheckBox32Click();
  void CheckBox33Click();
  void Ellipse1Click();
  void Stereo1Click();
  void EllipesParams1Click();
  void DefineElements1Click();
  void GraphicsColors1Click();
private:
  void BuildPicturesUi();
  void PlaceStereoImages();
  // A click on a stereo image, as the same point of PaintBox1 (x, y in the image's pixels).
  // A point of a stereo image in the main drawing's pixels (each image has its own frame).
  QPointF StereoToMainPoint(const QWidget *image, double x, double y) const;
  // The turn of the model that a stereo image draws: 0 for the left, the stereo angle for the
  // right.
  double StereoTurnOf(const QWidget *image) const;

  // ---- atom table, fixing codes, one-atom editor, global edition, shifts
  //      (orva/editing/ui/main_window_edit_windows.cpp) ----
public:
  // Refills the atom table window (Form2) from the model.
  void XYZBUpdateClick();
  // Sets ws.RenameTable to `pairs` and carries them into the instruction lines.
  void RenameInInstructions(const std::vector<RenamePair>& pairs);
  QAction *FreeVariables1 = nullptr, *GlobalEdit1 = nullptr, *ShiftXYZs1 = nullptr;
public slots:
  void FreeVariables1Click(); // "Fixing/FVAR"
  void GlobalEdit1Click();    // "Global Edition"
  void ShiftXYZs1Click();     // "Shift XYZs"
private:
  void BuildEditWindowsUi();

  // ---- renaming, whole-model commands, listing feedback, peaks, job commands
  //      (orva/shelx/ui/main_window_tools.cpp) ----
public:
  // Carries the pairs of ws.RenameTable into the instruction lines (callers set the pairs).
  void DecodeCommandsClick();
  // Inserts "OMIT h k l" before L.S.; false when it was refused.
  bool AddOMIT(const std::string& h, const std::string& k, const std::string& l);
  // Appends the two split atoms of a listing proposal; false when nothing was added.
  bool AddSplitAtoms(const std::string& parent, const std::string& nameA, const std::string& nameB,
                     const std::array<std::string, 6>& coordinates);
  // The working grid of the last renaming: one row per header line, column 0 empty.
  std::vector<std::vector<std::string>> StringGrid1;
  QAction *ShowtheWorkingGrids1 = nullptr, *InvertStructure1 = nullptr, *ReadPeaks1 = nullptr,
          *OMITHKLusinglst1 = nullptr, *SplitAtomusinglst1 = nullptr, *ShowPeaks1 = nullptr,
          *LS1 = nullptr;
  QPushButton* Button1 = nullptr; // "InitBnds"
  QWidget* WorkingGrids = nullptr; // the two working grids shown by F10
public slots:
  void ShowtheWorkingGrids1Click();
  void InvertStructure1Click();
  void ReadPeaks1Click();
  void ReverseXYZ1Click();
  void Button1Click();
  void OMITHKLusinglst1Click();
  void SplitAtomusinglst1Click();
  void ShowPeaks1Click();
  void LS1Click();
private:
  void FillWorkingGrids();
  void BuildToolsUi();

private:
  void BuildFilesUi();
  void BuildShelxUi();
  void BuildViewUi();
  void BuildEditingUi();

  // ---- publication CIF (orva/cif/ui/main_window_cif.cpp) ----
public slots:
  void GenerateCIFAuto1Click();
  void ViewCIFGenerationWindow1Click();
public:
  QAction *GenerateCIFAuto1 = nullptr, *ViewCIFGenerationWindow1 = nullptr;
  // Locating fragments: the set-up, the one-atom "Locate" and the two ways of building atoms.
public slots:
  void SetupLocateClick();
  void Locate1Click();
public:
  std::shared_ptr<LocateState> Locate; // LocateState
  void ReadLocateFragment();
  void LocateWithVectors(const std::vector<std::array<int, 2>>& g0,
                         const std::vector<std::array<int, 2>>& g1,
                         const std::vector<std::array<int, 2>>& g2, const std::string& length,
                         int element);
private:
  void BuildCifUi();
  void SelectOnly(int kind, int index);
  void CheckLocateMode(MouseMode mode);
  void NameLocatedAtom(int kind, int index, int element, int entry);

  // ---- imports and exports (orva/exchange/ui/main_window_exchange.cpp) ----
public slots:
  void CIF1Click();
  void FDAT1Click();
  void XYZFree1Click();
  void ABCFree1Click();
  void PDB1Click();
  void SaveCartesian1Click();
  void SavePDB1Click();
  void ExportXYZClick();
  void SaveFragment1Click();
  void SaveGaussianCom1Click();
  void ExportGaussian1Click();
  void CreateNewIns1Click();
  void Savetexsaninsatomspks1Click();
public:
  QMenu* ImportMenu = nullptr;
  QAction *CIF1 = nullptr, *FDAT1 = nullptr, *XYZFree1 = nullptr, *ABCFree1 = nullptr,
          *PDB1 = nullptr, *SaveCartesian1 = nullptr, *SavePDB1 = nullptr, *ExportXYZ = nullptr,
          *SaveFragment1 = nullptr, *SaveGaussianCom1 = nullptr, *CreateNewIns1 = nullptr,
          *Savetexsaninsatomspks1 = nullptr;
  // The working coordinates of the last new instruction file: label and the x, y, z texts.
  std::vector<std::array<std::string, 4>> WorkingCoordinateRows;
private:
  void BuildExchangeUi();
  // The frame shared by the five imports (the format as ImportFormat).
  void RunImport(int format);
  void SaveLines(const std::string& extension, const std::vector<std::string>& lines);

  // ---- symmetry expansion, packing, main window layout (orva/view/ui/main_window_expand.cpp) ----
public:
  // The hidden switches "Expand" (CheckBox4) and "Packing" (CheckBox31) live in ws.Switches;
  // other code switches them through SetCheckBox4/31, which run the handler on a change.
  void CheckBox4Click();
  void CheckBox31Click();
  void SetCheckBox4(bool checked);
  void SetCheckBox31(bool checked);
  // Append units 1..AppliedUnitCount of the non-H atoms, H atoms and peaks.
  void AddMolecule();
  void AddHatoms1Click();
  void AddPeaks1Click();
  // After the asymmetric unit was re-centred (a resize): the shown copies follow it.
  void RebuildShownCopies();
  QSpinBox* SpinEdit19 = nullptr; // the "Yellow SpinButton"
  QLineEdit* Edit4 = nullptr;     // the text of the chosen unit
  QPushButton *ReExp1 = nullptr, *RePck1 = nullptr, *Remove1 = nullptr;
  QAction *Expand2 = nullptr, *Packing1 = nullptr, *PackingRange1 = nullptr,
          *ShowtheFileBuffer1 = nullptr;
  QWidget* StringGrid2 = nullptr; // the file buffer shown over the drawing
public slots:
  void SpinEdit19Change();
  void ReExp1Click();
  void RePck1Click();
  void Remove1Click();
  void Expand2Click();
  void Packing1Click();
  void PackingRange1Click();
  void ShowtheFileBuffer1Click();
private:
  void BuildExpandUi();
  void BuildPlanesUi();
  // The unit spinner at 0 with no text, no copies shown, no reloaded list in force.
  void ResetUnitControls();
  // The packing view's cell framing (PackFraming), then the zoom limit from its centre.
  void FrameUnitCell();

  // ---- plane window and the Dist/Ang table (orva/editing/ui/main_window_planes.cpp) ----
public:
  QAction *ShowPlaneCalcWindow1 = nullptr;
  void ShowPlaneCalcWindow1Click();
  // An open or import starts the plane window afresh: its planes belong to the old structure.
  void ClearPlaneWindow();
  // The neighbour table of the picked atom, shown at a screen point.
  void ShowDistAngTable(const QPoint &anchor);

private:
  void UncheckExpansionModeBoxes();
  void AppendShownCopies(bool report);
  void SetUnitSpinner(int maximum, int value, bool setValue);
  void ShowUnitControls(bool shown);
  void PlaceUnitControls();
  QWidget* UnitBar = nullptr; // holds SpinEdit19 and Edit4
public:
  // The space-group controls, shown by Params > "Space Group"; they follow ws.SpaceGroup.
  void RefreshSpaceGroupControls();
  QWidget* SpaceGroupPanel = nullptr;
  QSpinBox *SpinEdit12 = nullptr, *SpinEdit17 = nullptr, *SpinEdit16 = nullptr,
           *SpinEdit13 = nullptr, *SpinEdit14 = nullptr, *SpinEdit15 = nullptr;
  QLineEdit *Edit2 = nullptr, *Edit3 = nullptr;
  QAction* SpaceGroup1 = nullptr;
  QMenu* PopupMenu2 = nullptr; // the view switches, on Ctrl + right click
public slots:
  void SpaceGroup1Click();
  void SpinEdit12Changed();
  void SpinEdit17Changed();
  void SpinEdit16Changed();
private:
  void BuildSpaceGroupUi();

  // ---- information and editor windows (orva/view/ui/main_window_info.cpp) ----
public slots:
  void EditIns1Click();
  void Editor1Click();
  void HFIXInfo1Click();
  void XYZB1Click();
  void ListOfXYZ1Click();
  void VersionInformation1Click();
  void ShelxlORTEPInformation1Click();
  void GraphicTreatment1Click();
  void Crystallography1Click();
public:
  QAction *EditIns1 = nullptr, *Editor1 = nullptr, *HFIXInfo1 = nullptr, *XYZB1 = nullptr,
          *ListOfXYZ1 = nullptr, *VersionInformation1 = nullptr,
          *ShelxlORTEPInformation1 = nullptr, *GraphicTreatment1 = nullptr,
          *Crystallography1 = nullptr;
private:
  void BuildInfoUi();
  // Each menu's items in their order, after every part has added its own (main_window_menus.cpp).
  void OrderMenus();
};

} // namespace orva
