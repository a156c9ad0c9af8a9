-- a; comment
SELECT 1; # b; c
/* d; */ SELECT 2;
SELECT 5--1; /* open