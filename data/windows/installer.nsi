; The Windows installer of Ankrix: the teacher program, Pupitra and ankrix in one folder, Start-menu
; entries, the file types .test and .done, an uninstaller. Built by scripts/package windows:
;   makensis -DVERSION=x.y.z -DPROGRAMS=<folder with the .exe files> -DSOURCE=<source folder>
;            -DOUTFILE=<installer> installer.nsi
; Installs for all users into Program Files when started with administrator rights, otherwise for
; the current user into %LOCALAPPDATA%\Programs (/AllUsers or /CurrentUser choose it). /S installs
; without a question, for school IT; /D=folder (last on the command line) chooses the folder.
; The uninstaller removes only what the installer put there: the teacher's tests, project folders,
; recovery copies and the copies of saved tests stay.
Unicode true
; A 64-bit installer: the programs are 64-bit only, and it runs where no 32-bit layer is installed.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VERSION | PROGRAMS | SOURCE | OUTFILE
  !error "VERSION, PROGRAMS, SOURCE and OUTFILE must be given with -D"
!endif

!define PRODUCT "Ankrix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ankrix"
!define TEACHER_ENTRY "Ankrix – Lehrkraft"
; A file name cannot hold "/": the pupils' entry is stored under a name without it and shown by
; Explorer under its own name through the Start-menu folder's desktop.ini.
!define EXAMINEE_ENTRY "Ankrix – Schüler/-innen"
!define EXAMINEE_LINK "Ankrix – Schülerinnen und Schüler"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Ankrix"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\Ankrix"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallFolder"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\Ankrix"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "FileDescription" "Ankrix – Installation"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "© 2026 Die Ankrix-Entwickler, GPL-3.0-or-later"

!define MUI_ICON "${SOURCE}\data\windows\Lehrkraft.ico"
!define MUI_UNICON "${SOURCE}\data\windows\Lehrkraft.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\Ankrix_Lehrkraft.exe"
!define MUI_FINISHPAGE_RUN_TEXT "${TEACHER_ENTRY} starten"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP|MB_OK "Ankrix braucht ein 64-Bit-Windows (Windows 10 oder 11)." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; A file type: its ProgID with name and icon, opened by program with the file as its argument.
!macro FileType EXTENSION PROGID NAME ICON PROGRAM
  WriteRegStr SHCTX "Software\Classes\${EXTENSION}" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "${NAME}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\${ICON},0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${PROGRAM}" "%1"'
!macroend

Section "Ankrix" SectionPrograms
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${PROGRAMS}\Ankrix_Lehrkraft.exe"
  File "${PROGRAMS}\Pupitra.exe"
  File "${PROGRAMS}\ankrix.exe"
  File "/oname=LICENSE.txt" "${SOURCE}\LICENSE"
  File "/oname=LGPL-3.0.txt" "${SOURCE}\data\licenses\LGPL-3.txt"
  File "/oname=Qt-Hinweis.txt" "${SOURCE}\data\licenses\Qt-NOTICE.txt"
  File "${SOURCE}\data\windows\Test.ico"
  File "${SOURCE}\data\windows\Antworten.ico"

  ; A test opens in the teacher program; "Als Schüler/-in bearbeiten" opens it in Pupitra.
  !insertmacro FileType ".test" "Ankrix.Test" "Ankrix-Test" "Test.ico" "Ankrix_Lehrkraft.exe"
  WriteRegStr SHCTX "Software\Classes\Ankrix.Test\shell\pupitra" "" "Als Schüler/-in bearbeiten"
  WriteRegStr SHCTX "Software\Classes\Ankrix.Test\shell\pupitra\command" "" '"$INSTDIR\Pupitra.exe" "%1"'
  !insertmacro FileType ".done" "Ankrix.Antworten" "Ankrix-Antwortdatei" "Antworten.ico" "Ankrix_Lehrkraft.exe"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)' ; SHCNE_ASSOCCHANGED

  CreateDirectory "$SMPROGRAMS\Ankrix"
  CreateShortcut "$SMPROGRAMS\Ankrix\${TEACHER_ENTRY}.lnk" "$INSTDIR\Ankrix_Lehrkraft.exe" "" "$INSTDIR\Ankrix_Lehrkraft.exe" 0
  CreateShortcut "$SMPROGRAMS\Ankrix\${EXAMINEE_LINK}.lnk" "$INSTDIR\Pupitra.exe" "" "$INSTDIR\Pupitra.exe" 0
  ; Written as UTF-16 with its mark, as Explorer reads names of every language from it (an INI
  ; call would write the system's 8-bit code page).
  FileOpen $0 "$SMPROGRAMS\Ankrix\desktop.ini" w
  FileWriteUTF16LE /BOM $0 "[LocalizedFileNames]$\r$\n${EXAMINEE_LINK}.lnk=${EXAMINEE_ENTRY}$\r$\n"
  FileClose $0
  SetFileAttributes "$SMPROGRAMS\Ankrix\desktop.ini" HIDDEN|SYSTEM
  SetFileAttributes "$SMPROGRAMS\Ankrix" SYSTEM

  WriteUninstaller "$INSTDIR\Deinstallieren.exe"
  WriteRegStr SHCTX "Software\Ankrix" "InstallFolder" "$INSTDIR"
  WriteRegStr SHCTX "Software\Ankrix" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Ankrix"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Die Ankrix-Entwickler"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Ankrix_Lehrkraft.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Deinstallieren.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Deinstallieren.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; Only the installer's own files: whatever else lies in the folder (a teacher may have kept tests
  ; there) stays, and so does the folder then.
  Delete "$INSTDIR\Ankrix_Lehrkraft.exe"
  Delete "$INSTDIR\Pupitra.exe"
  Delete "$INSTDIR\ankrix.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\LGPL-3.0.txt"
  Delete "$INSTDIR\Qt-Hinweis.txt"
  Delete "$INSTDIR\Test.ico"
  Delete "$INSTDIR\Antworten.ico"
  Delete "$INSTDIR\Deinstallieren.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Ankrix\${TEACHER_ENTRY}.lnk"
  Delete "$SMPROGRAMS\Ankrix\${EXAMINEE_LINK}.lnk"
  SetFileAttributes "$SMPROGRAMS\Ankrix\desktop.ini" NORMAL
  Delete "$SMPROGRAMS\Ankrix\desktop.ini"
  RMDir "$SMPROGRAMS\Ankrix"

  ; The file types only where they are still ours.
  ReadRegStr $0 SHCTX "Software\Classes\.test" ""
  StrCmp $0 "Ankrix.Test" 0 +2
    DeleteRegKey SHCTX "Software\Classes\.test"
  ReadRegStr $0 SHCTX "Software\Classes\.done" ""
  StrCmp $0 "Ankrix.Antworten" 0 +2
    DeleteRegKey SHCTX "Software\Classes\.done"
  DeleteRegKey SHCTX "Software\Classes\Ankrix.Test"
  DeleteRegKey SHCTX "Software\Classes\Ankrix.Antworten"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "Software\Ankrix"
SectionEnd
