-- The site's own tables on MariaDB/MySQL; the designer records the database
-- version in site_db_version.
CREATE TABLE IF NOT EXISTS `site_db_version` (`id` INT NOT NULL PRIMARY KEY, `version` BIGINT NOT NULL) DEFAULT CHARSET=utf8mb4;
