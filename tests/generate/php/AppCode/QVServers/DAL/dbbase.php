<?php
// Test stand-in of the site framework's data-access base: every statement
// runs as a mysqli prepared statement; a parameter array holds the bind
// type letters first, then the values.
namespace QVServers\DAL;

if (!defined('IDS'))
    define('IDS', '/^\d+(,\d+)*$/');

class DBBase
{
    private static $link = NULL;

    // "host", "host:port" or "host,port" from the site's configuration.
    private static function Connect()
    {
        if (self::$link === NULL) {
            require_once is_file(ROOT . 'config/dbconfig.php') ? ROOT . 'config/dbconfig.php' : ROOT . 'Config/dbconfig.php';
            $parts = preg_split('/[:,]/', DB_Server, 2);
            $port = count($parts) > 1 ? (int)$parts[1] : 3306;
            mysqli_report(MYSQLI_REPORT_ERROR | MYSQLI_REPORT_STRICT);
            self::$link = new \mysqli($parts[0], DB_ID, DB_PWD, DB_DataName, $port);
            self::$link->set_charset('utf8mb4');
        }
        return self::$link;
    }

    private function Run($sql, $par)
    {
        $statement = self::Connect()->prepare($sql);
        if (is_array($par) && count($par) > 1) {
            $types = array_shift($par);
            $statement->bind_param($types, ...$par);
        }
        $statement->execute();
        return $statement;
    }

    private function Rows($sql, $par)
    {
        $result = $this->Run($sql, $par)->get_result();
        return $result === false ? array() : $result->fetch_all(MYSQLI_ASSOC);
    }

    // One row as an array, NULL when there is none.
    public function ExecuteInfo($sql, $par = NULL)
    {
        $rows = $this->Rows($sql, $par);
        return count($rows) > 0 ? $rows[0] : NULL;
    }

    public function ExecuteArray($sql, $par = NULL)
    {
        return $this->Rows($sql, $par);
    }

    // The number of rows changed.
    public function ExecuteNonQuery($sql, $par = NULL)
    {
        return $this->Run($sql, $par)->affected_rows;
    }

    public function ExecuteScalar($sql, $par = NULL)
    {
        $row = $this->Run($sql, $par)->get_result()->fetch_row();
        return $row === NULL ? NULL : $row[0];
    }

    // One page of rows (pages count from 1); the total row count goes to
    // $dataCount. Table, order and where texts come from generated code.
    public function PageList($table, $order, $where, $par, $pageID, $pageSize, & $dataCount)
    {
        $condition = $where === '' ? '' : ' WHERE ' . $where;
        $dataCount = (int)$this->ExecuteScalar('SELECT COUNT(*) FROM ' . $table . $condition, $par);
        $size = max(1, (int)$pageSize);
        $offset = (max(1, (int)$pageID) - 1) * $size;
        $sql = 'SELECT * FROM ' . $table . $condition . ($order === '' ? ' ORDER BY ID DESC' : ' ORDER BY ' . $order)
            . ' LIMIT ' . $offset . ', ' . $size;
        return $this->Rows($sql, $par);
    }

    // A time stamp or a date text as the database's date-time text.
    public function GetDateTime($value, $type)
    {
        $time = is_numeric($value) ? (int)$value : strtotime((string)$value);
        return date('Y-m-d H:i:s', $time === false ? 0 : $time);
    }
}
