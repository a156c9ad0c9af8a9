<?php
// The site framework's data-access base on PDO: every statement is
// prepared and its values bound. A parameter array holds the bind type
// letters first ("i" integer, "d" decimal, "s" text), then the values.
namespace QVServers\DAL;

require_once __DIR__ . '/../Common.php';

use QVServers\DatabaseError;
use QVServers\Utils;

class DBBase
{
    private static $link = NULL;

    // The site's connection settings: "host", "host:port" or "host,port".
    private static function Settings()
    {
        foreach (array('config', 'Config') as $folder) {
            $file = ROOT . $folder . '/dbconfig.php';
            if (!defined('DB_Server') && is_file($file))
                require_once $file;
        }
        if (!defined('DB_Server'))
            throw new DatabaseError(Utils::ConnectFailed);
        $parts = preg_split('/[:,]/', DB_Server, 2);
        $port = count($parts) > 1 && ctype_digit($parts[1]) ? (int)$parts[1] : 3306;
        return array($parts[0], $port);
    }

    public static function Link()
    {
        if (self::$link !== NULL)
            return self::$link;
        list($host, $port) = self::Settings();
        $dsn = 'mysql:host=' . $host . ';port=' . $port . ';dbname=' . DB_DataName . ';charset=utf8mb4';
        try {
            self::$link = new \PDO($dsn, DB_ID, DB_PWD, array(\PDO::ATTR_ERRMODE => \PDO::ERRMODE_EXCEPTION,
                                                              \PDO::ATTR_EMULATE_PREPARES => FALSE,
                                                              \PDO::ATTR_DEFAULT_FETCH_MODE => \PDO::FETCH_ASSOC,
                                                              \PDO::MYSQL_ATTR_LOCAL_INFILE => FALSE));
        } catch (\PDOException $error) {
            // The server's text can name the user and the host; the log gets
            // only its code.
            error_log('database connection failed: ' . $error->getCode());
            throw new DatabaseError(Utils::ConnectFailed);
        }
        return self::$link;
    }

    private static function BindType($letter)
    {
        return $letter === 'i' ? \PDO::PARAM_INT : \PDO::PARAM_STR;
    }

    protected function Run($sql, $par)
    {
        $link = self::Link();
        try {
            $statement = $link->prepare($sql);
            if (is_array($par) && count($par) > 1) {
                $types = (string)array_shift($par);
                $values = array_values($par);
                foreach ($values as $i => $value) {
                    $letter = $i < strlen($types) ? $types[$i] : 's';
                    if ($value === NULL)
                        $statement->bindValue($i + 1, NULL, \PDO::PARAM_NULL);
                    elseif ($letter === 'i')
                        $statement->bindValue($i + 1, (int)$value, \PDO::PARAM_INT);
                    else
                        $statement->bindValue($i + 1, (string)$value, self::BindType($letter));
                }
            }
            $statement->execute();
            return $statement;
        } catch (\PDOException $error) {
            error_log('database statement failed: ' . $error->getCode());
            throw new DatabaseError(Utils::QueryFailed);
        }
    }

    // One row as an array, NULL when there is none.
    public function ExecuteInfo($sql, $par = NULL)
    {
        $row = $this->Run($sql, $par)->fetch();
        return $row === FALSE ? NULL : $row;
    }

    public function ExecuteArray($sql, $par = NULL)
    {
        return $this->Run($sql, $par)->fetchAll();
    }

    // The number of rows changed.
    public function ExecuteNonQuery($sql, $par = NULL)
    {
        return $this->Run($sql, $par)->rowCount();
    }

    public function ExecuteScalar($sql, $par = NULL)
    {
        $value = $this->Run($sql, $par)->fetchColumn();
        return $value === FALSE ? NULL : $value;
    }

    // One page of rows (pages count from 1); the total row count goes to
    // $dataCount. Table, order and where texts come from generated code,
    // values only through $par.
    public function PageList($table, $order, $where, $par, $pageID, $pageSize, & $dataCount)
    {
        $condition = $where === '' ? '' : ' WHERE ' . $where;
        $dataCount = (int)$this->ExecuteScalar('SELECT COUNT(*) FROM ' . $table . $condition, $par);
        $size = max(1, min(1000, (int)$pageSize));
        $offset = (max(1, (int)$pageID) - 1) * $size;
        $sql = 'SELECT * FROM ' . $table . $condition . ($order === '' ? ' ORDER BY id DESC' : ' ORDER BY ' . $order)
            . ' LIMIT ' . $offset . ', ' . $size;
        return $this->ExecuteArray($sql, $par);
    }

    // A time stamp or a date text as the database's date-time text.
    public function GetDateTime($value, $type)
    {
        if ($value === NULL || $value === '')
            return NULL;
        $time = is_numeric($value) ? (int)$value : strtotime((string)$value);
        return date('Y-m-d H:i:s', $time === FALSE ? 0 : $time);
    }

    // A name from generated code as a quoted identifier, or NULL when it is
    // not a plain name.
    public static function QuoteName($name)
    {
        return preg_match('/^[A-Za-z][A-Za-z0-9_]{0,63}$/', (string)$name) === 1 ? '`' . $name . '`' : NULL;
    }
}
