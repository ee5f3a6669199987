; The Windows installer of Kirilon, made by Debian's makensis from the files of
; the zip package, staged by the build (`cmake --build <dir> --target installer`,
; cmake/windows_installer.cmake, gives these definitions):
;   VERSION, FILE_VERSION  the project's version, and the same in four parts
;   OUTFILE                the installer to write
;   INSTALL_FILES          the File lines for every staged file
;   UNINSTALL_FILES        the Delete and RMDir lines that take exactly those
;                          files away again: the uninstaller removes what the
;                          installer wrote and nothing else
;   ICON, LICENSE_FILE     the program's icon and its licence
;
; It installs per machine into Program Files\Kirilon (or /D=folder), makes
; the Start-menu shortcut and the "Apps & features" entry, and unless left
; out puts the folder on the system PATH for kirilon-convert. /S installs
; silently, with /NOPATH leaving the PATH as it is. Installing again, the
; same version or another, first runs the uninstaller of the copy that is
; there, in its folder, so that one copy remains.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
ManifestSupportedOS all

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define PRODUCT "Кирилон"
!define PUBLISHER "Kirilon"
!define SHORTCUT "$SMPROGRAMS\Конвертация ASCII в ANSI.lnk"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kirilon"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; The folder a program started from the shortcut opens in: every user's own
; Documents, which the shell expands when it starts the program.
!define START_FOLDER "%USERPROFILE%\Documents"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kirilon"
; A second install goes where the first one is, unless /D says otherwise.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION}: установка"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "MIT"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
; The program started from the last page runs as the user, not with the
; installer's rights, and in the user's Documents: through the shortcut,
; which Explorer opens.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartFromShortcut
!define MUI_FINISHPAGE_NOREBOOTSUPPORT

!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

LangString PathSection ${LANG_RUSSIAN} "Папку программы в PATH (для kirilon-convert)"
LangString PathSection ${LANG_ENGLISH} "The program's folder on PATH (for kirilon-convert)"
LangString PathTooLong ${LANG_RUSSIAN} "Системная переменная PATH слишком длинная для установщика; она оставлена как есть. Добавьте в неё $INSTDIR вручную."
LangString PathTooLong ${LANG_ENGLISH} "The system PATH is too long for the installer and is left as it is; add $INSTDIR to it by hand."
LangString PathLeft ${LANG_RUSSIAN} "Системная переменная PATH слишком длинная; уберите из неё $INSTDIR вручную."
LangString PathLeft ${LANG_ENGLISH} "The system PATH is too long; take $INSTDIR out of it by hand."

Var PathValue
Var PathResult

Function StartFromShortcut
  Exec '"$WINDIR\explorer.exe" "${SHORTCUT}"'
FunctionEnd

; Removes the copy installed before, wherever it is, by its own uninstaller
; run in its folder (_?= makes it wait and leave itself in place).
Function RemovePreviousCopy
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == ""
  ${OrIfNot} ${FileExists} "$0\uninstall.exe"
    Return
  ${EndIf}
  ExecWait '"$0\uninstall.exe" /S _?=$0'
  Delete "$0\uninstall.exe"
  RMDir "$0"
FunctionEnd

; PathResult := PathValue without any entry that names $INSTDIR (with or
; without a closing "\"; letter case does not count, as for Windows' own
; names), and without the empty entries that would leave.
!macro DROP_PATH_ENTRY un
Function ${un}DropPathEntry
  StrCpy $PathResult ""
  StrCpy $1 0            ; where the current entry starts
  StrCpy $2 0            ; the character looked at
  StrLen $3 $PathValue
  ${Do}
    StrCpy $4 $PathValue 1 $2
    ${If} $4 == ";"
    ${OrIf} $2 >= $3
      IntOp $5 $2 - $1
      StrCpy $6 $PathValue $5 $1
      ${If} $6 != ""
      ${AndIf} $6 != "$INSTDIR"
      ${AndIf} $6 != "$INSTDIR\"
        ${If} $PathResult == ""
          StrCpy $PathResult $6
        ${Else}
          StrCpy $PathResult "$PathResult;$6"
        ${EndIf}
      ${EndIf}
      IntOp $1 $2 + 1
    ${EndIf}
    ${If} $2 >= $3
      ${Break}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd
!macroend
!insertmacro DROP_PATH_ENTRY ""
!insertmacro DROP_PATH_ENTRY "un."

; Reads the system PATH into PathValue; an error when it cannot be read or
; when with the folder added it would be longer than the installer's strings
; can hold, since writing back a value cut short would lose the rest of it.
!macro READ_SYSTEM_PATH
  ClearErrors
  ReadRegStr $PathValue HKLM "${ENVIRONMENT_KEY}" "Path"
  StrLen $0 $PathValue
  StrLen $1 "$INSTDIR"
  IntOp $0 $0 + $1
  IntOp $0 $0 + 2   ; the ";" and the closing zero
  ${If} $0 >= ${NSIS_MAX_STRLEN}
    SetErrors
  ${EndIf}
!macroend

!macro ANNOUNCE_ENVIRONMENT
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

Section "${PRODUCT}" ProgramSection
  SectionIn RO
  SetShellVarContext all
  Call RemovePreviousCopy

  !include "${INSTALL_FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  StrCpy $OUTDIR "${START_FOLDER}"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\kirilon.exe" "" "$INSTDIR\kirilon.exe" 0 SW_SHOWNORMAL "" \
                 "Конвертация текстовых файлов из DOS (866) в Windows (1251)"
  SetOutPath "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\kirilon.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(PathSection)" PathSection
  !insertmacro READ_SYSTEM_PATH
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathTooLong)" /SD IDOK
    Return
  ${EndIf}
  Call DropPathEntry
  ${If} $PathResult == ""
    StrCpy $PathResult "$INSTDIR"
  ${Else}
    StrCpy $PathResult "$PathResult;$INSTDIR"
  ${EndIf}
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $PathResult
  !insertmacro ANNOUNCE_ENVIRONMENT
SectionEnd

Function .onInit
  SetShellVarContext all
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOPATH" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${PathSection}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  ; The entries outside the folder go first, the folder last: once it has
  ; gone, the uninstaller has done everything.
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  !insertmacro READ_SYSTEM_PATH
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(PathLeft)" /SD IDOK
  ${Else}
    Call un.DropPathEntry
    ${If} $PathResult != $PathValue
      WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $PathResult
      !insertmacro ANNOUNCE_ENVIRONMENT
    ${EndIf}
  ${EndIf}

  !include "${UNINSTALL_FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
