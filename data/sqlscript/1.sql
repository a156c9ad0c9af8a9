-- The site's own tables on SQL Server; the designer records the database
-- version in site_db_version.
IF OBJECT_ID(N'site_db_version', N'U') IS NULL
CREATE TABLE site_db_version (id INT NOT NULL PRIMARY KEY, version BIGINT NOT NULL);
