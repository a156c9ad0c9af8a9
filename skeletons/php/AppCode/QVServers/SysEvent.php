<?php
// The system functions that events without a class of their own call.
namespace QVServers\BLLEvents;

require_once __DIR__ . '/SYSBLL.php';

class SysEvent extends \QVServers\Pages\SYSBLL
{
    public function mt_rand($min = 0, $max = 100)
    {
        $min = (int)$min;
        $max = (int)$max;
        return $min <= $max ? \random_int($min, $max) : $min;
    }

    public function query_value($name)
    {
        return \QVServers\Utils::GetValue($name, NULL);
    }

    public function session_value($name)
    {
        return isset($_SESSION[$name]) ? $_SESSION[$name] : NULL;
    }

    // The same functions under the names the designer lists them by.
    public function sys_random($min = 0, $max = 100)
    {
        return $this->mt_rand($min, $max);
    }

    public function sys_query($name)
    {
        return $this->query_value($name);
    }

    public function sys_session($name)
    {
        return $this->session_value($name);
    }
}
