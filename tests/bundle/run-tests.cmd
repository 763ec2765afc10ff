@echo off
rem Runs every test program of this bundle from this folder, one after the
rem other, each showing its failures, its skipped tests with the reason
rem and its summary. The last line counts the test programs that passed and
rem failed; the status is 0 only when none failed.
rem Plain forms only, so that one script serves both: Wine's cmd.exe
rem expands no wildcard inside quotes and stops a PATH search at the first
rem empty element (both measured, Wine 8.0), while Windows' cmd.exe is not
rem asked to do either. So no wildcard names the test programs and none is
rem found through PATH: each is named here and started by its path.
setlocal
pushd "%~dp0"
set passed=0
set failed=0
ver
call :run unit_tests_ed1.exe
call :run unit_tests_ed2.exe
call :run unit_tests_ed3.exe
call :run e2e_tests.exe
popd
echo %passed% passed, %failed% failed
if not "%failed%"=="0" exit /b 1
exit /b 0

rem Started by its path in this folder, so that no setting of the search
rem order can pick another program. A crash gives a negative status and a
rem missing program 9009: anything but 0 is a failure.
:run
echo == %1
.\%1 --gtest_brief=1
if "%errorlevel%"=="0" (set /a passed+=1) else (set /a failed+=1)
goto :eof
