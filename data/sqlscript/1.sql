-- The site's own tables on SQL Server; the designer records the database
-- version in site_db_version.
IF OBJECT_ID(N'site_db_version', N'U') IS NULL
CREATE TABLE site_db_version (id INT NOT NULL PRIMARY KEY, version BIGINT NOT NULL);
-- The administrators of the generated site's back end: names and password
-- hashes (PBKDF2); the first one is made on the site's login page.
IF OBJECT_ID(N'site_admin', N'U') IS NULL
CREATE TABLE site_admin (id INT IDENTITY(1,1) NOT NULL PRIMARY KEY, name NVARCHAR(50) NOT NULL UNIQUE, password NVARCHAR(255) NOT NULL);
