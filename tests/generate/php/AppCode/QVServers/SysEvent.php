<?php
// Test stand-in of the system functions that events without a class call.
namespace QVServers\BLLEvents;

require_once __DIR__ . '/SYSBLL.php';
require_once __DIR__ . '/utils.php';

class SysEvent extends \QVServers\Pages\SYSBLL
{
    public function mt_rand($min = 0, $max = 100)
    {
        return \mt_rand((int)$min, (int)$max);
    }

    public function query_value($name)
    {
        return \QVServers\Utils::GetValue($name, NULL);
    }

    public function session_value($name)
    {
        return isset($_SESSION[$name]) ? $_SESSION[$name] : NULL;
    }
}
