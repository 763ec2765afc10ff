@echo off
rem Runs every test program of this bundle from this folder, one after the
rem other, each showing its failures, its skipped tests with the reason
rem and its summary; last the truth test's verdicts on hand-made cases and
rem the truth test itself, which compares the programs' answers with the
rem files that this system's cmd.exe runs. The last line
rem counts the test programs that passed and failed; the status is 0 only
rem when none failed.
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
call :run unit_tests_ed1.exe --gtest_brief=1
call :run unit_tests_ed2.exe --gtest_brief=1
call :run unit_tests_ed3.exe --gtest_brief=1
call :run e2e_tests.exe --gtest_brief=1
call :run truth_verdicts_test.exe --gtest_brief=1
call :run truth_test.exe
popd
echo %passed% passed, %failed% failed
if not "%failed%"=="0" exit /b 1
exit /b 0

rem Started by its path in this folder, with the arguments that follow its
rem name, so that no setting of the search order can pick another program.
rem A crash gives a negative status and a missing program 9009: anything
rem but 0 is a failure.
:run
echo == %1
.\%*
if "%errorlevel%"=="0" (set /a passed+=1) else (set /a failed+=1)
goto :eof
