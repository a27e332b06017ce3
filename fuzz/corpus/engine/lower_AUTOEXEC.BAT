@echo off
rem dos session start-up
path c:\os2;c:\os2\mdos;c:\os2\mdos\winos2;c:\
prompt $p$g
doskey
loadhigh doskey /insert
PATH=C:\WINDOWS
PROMPT  $N$G
set deldir=c:\delete,512;
REM SET DELDIR=D:\DELETE,512;
if exist c:\autoexec.usr call c:\autoexec.usr
