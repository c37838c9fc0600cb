#!/usr/bin/env bash
# Fails when the Windows program imports a DLL that Windows itself does not ship, such as the
# compiler's run-time libraries (libstdc++, libgcc, winpthread), which it links statically.
#   usage: check-system-dlls.sh OBJDUMP EXE
set -euo pipefail
objdump=$1 exe=$2
# DLLs of every Windows 10 and 11, in upper case.
system='ADVAPI32.DLL COMCTL32.DLL COMDLG32.DLL DWMAPI.DLL GDI32.DLL IMM32.DLL KERNEL32.DLL
  MSVCRT.DLL OLE32.DLL OLEAUT32.DLL SHELL32.DLL SHLWAPI.DLL USER32.DLL UXTHEME.DLL VERSION.DLL
  WINMM.DLL'
mapfile -t imported < <("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
if [[ ${#imported[@]} -eq 0 ]]; then
  echo "FAIL: $exe imports no DLL at all; is it a PE file?" >&2
  exit 1
fi
foreign=()
for dll in "${imported[@]}"; do
  [[ " ${system//$'\n'/ } " == *" ${dll^^} "* ]] || foreign+=("$dll")
done
if [[ ${#foreign[@]} -gt 0 ]]; then
  echo "FAIL: $(basename "$exe") needs DLLs that Windows does not ship: ${foreign[*]}" >&2
  exit 1
fi
echo "$(basename "$exe") imports only system DLLs: ${imported[*]}"
