-- The site's own tables on MariaDB/MySQL; the designer records the database
-- version in site_db_version.
CREATE TABLE IF NOT EXISTS `site_db_version` (`id` INT NOT NULL PRIMARY KEY, `version` BIGINT NOT NULL) DEFAULT CHARSET=utf8mb4;
-- The administrators of the generated site's back end: names and password
-- hashes; the first one is made on the site's login page.
CREATE TABLE IF NOT EXISTS `site_admin` (`id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `name` VARCHAR(50) NOT NULL UNIQUE, `password` VARCHAR(255) NOT NULL) DEFAULT CHARSET=utf8mb4;
-- Failed sign-ins of the back end, kept for a short while so that repeated
-- failures of one account or one address refuse further tries.
CREATE TABLE IF NOT EXISTS `site_admin_failure` (`id` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, `account` CHAR(64) NOT NULL, `address` VARCHAR(45) NOT NULL, `failed` DATETIME NOT NULL, INDEX (`account`, `failed`), INDEX (`address`, `failed`)) DEFAULT CHARSET=utf8mb4;
