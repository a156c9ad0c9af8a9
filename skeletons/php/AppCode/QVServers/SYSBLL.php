<?php
// The server events' base: the page or handler that called, the record of
// a bound element and the call's property values.
namespace QVServers\Pages;

require_once __DIR__ . '/Common.php';

class SYSBLL
{
    public $IsEndScript = FALSE;
    protected $Page = NULL;
    protected $ItemInfo = NULL;
    protected $PropertyValues = array();

    public function AddPage($page)
    {
        $this->Page = $page;
    }

    public function AddTemplagePage($page)
    {
        $this->Page = $page;
    }

    public function SetItemPageValue($info)
    {
        $this->ItemInfo = $info;
    }

    public function AddPropertyValue($name, $value)
    {
        $this->PropertyValues[$name] = $value;
    }

    public function GetPropertyValue($name)
    {
        return isset($this->PropertyValues[$name]) ? $this->PropertyValues[$name] : NULL;
    }

    // The page stops after this event.
    public function EndScript()
    {
        $this->IsEndScript = TRUE;
    }
}
