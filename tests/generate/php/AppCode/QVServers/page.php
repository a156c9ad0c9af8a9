<?php
// Test stand-in of the site framework's page classes: just enough behaviour
// for generated pages to run and show their data.
namespace System\Web;

require_once __DIR__ . '/utils.php';

function Html($value)
{
    return htmlspecialchars((string)$value, ENT_QUOTES, 'UTF-8');
}

// One record, read by the markup of a bound element.
class ArrayInfo
{
    public $info;

    public function __construct($info)
    {
        $this->info = is_array($info) ? $info : array();
    }

    public function __get($name)
    {
        return isset($this->info[$name]) ? $this->info[$name] : null;
    }

    public function GetPageValue($name)
    {
        return Html(isset($this->info[$name]) ? $this->info[$name] : '');
    }
}

// A page: the constructor runs OnInit, then PageLoad.
class BPage
{
    public $RPath = '';
    public $_ID = 0;
    protected $pageArray = array();
    protected $sysValues = array();
    protected $dataSourceName = '';
    protected $imageObjects = array();
    protected $sysBLL = array();

    public function __construct()
    {
        $this->RPath = rtrim(defined('ROOT') ? ROOT : '', '/');
        $this->_ID = isset($_GET['id']) ? intval($_GET['id']) : 0;
        $this->OnInit();
        $this->PageLoad();
    }

    public function OnInit() {}

    public function PageLoad() {}

    // System values by their code names.
    public function __get($name)
    {
        switch ($name) {
        case 'date_now':
            return date('Y-m-d H:i:s');
        case 'date_today':
            return date('Y-m-d');
        case 'client_ip':
            return Html(isset($_SERVER['REMOTE_ADDR']) ? $_SERVER['REMOTE_ADDR'] : '');
        }
        return null;
    }

    public function WriteError($message = NULL)
    {
        http_response_code(404);
        echo $message === NULL ? 'record not found' : Html($message);
        exit;
    }

    // An event that may change bound controls; the stand-in only keeps it.
    public function AddSysBLL($event)
    {
        $this->sysBLL[] = $event;
    }

    public function SetDataSourceName($name)
    {
        $this->dataSourceName = $name;
    }

    public function PageCount($table, $id) {}

    public function SetPageArray($name, $info)
    {
        if (is_array($info) && array_key_exists($name, $info))
            $this->pageArray[$name] = $info[$name];
    }

    public function AddSysValue($name, $value)
    {
        $this->sysValues[$name] = $value;
    }

    public function GetSysValue($name)
    {
        return Html(isset($this->sysValues[$name]) ? $this->sysValues[$name] : '');
    }

    public function GetPageValue($name)
    {
        if (isset($this->sysValues[$name]))
            return Html($this->sysValues[$name]);
        return Html(isset($this->pageArray[$name]) ? $this->pageArray[$name] : '');
    }

    private static function Typed($type, $value)
    {
        switch ($type) {
        case 'int':
            return intval($value);
        case 'float':
            return floatval($value);
        }
        return (string)$value;
    }

    private static function Read($source, $type, $key, $default)
    {
        return isset($source[$key]) ? self::Typed($type, $source[$key]) : $default;
    }

    public function GetValue($type, $key, $default = null)
    {
        return self::Read($_GET, $type, $key, $default);
    }

    public function PostValue($type, $key, $default = null)
    {
        return self::Read($_POST, $type, $key, $default);
    }

    public function SessionValue($type, $key, $default = null)
    {
        return self::Read(isset($_SESSION) ? $_SESSION : array(), $type, $key, $default);
    }

    public function CookiesValue($type, $key, $default = null)
    {
        return self::Read($_COOKIE, $type, $key, $default);
    }

    public function Count($list)
    {
        return is_array($list) ? count($list) : 0;
    }

    public function GetImagePath($path)
    {
        return $path;
    }

    public function GetHeadScript()
    {
        return '';
    }

    public function GetBodyScript()
    {
        return '';
    }

    public function SetControl($name, ...$arguments)
    {
        return true;
    }

    public function Attr($name, $value)
    {
        return array($name, $value);
    }

    public function GetControlText($name, $index)
    {
        return '';
    }

    public function SetImageObjectMAP()
    {
        // The site writes its settings folder as both "Config" and
        // "config"; on a case-sensitive disk it exists under one of them.
        foreach (array('Config', 'config') as $folder)
            if (!defined('ImageObjectMAP') && is_file(ROOT . $folder . '/ImageObject.php'))
                require_once ROOT . $folder . '/ImageObject.php';
        $this->imageObjects = defined('ImageObjectMAP') ? ImageObjectMAP : array();
    }
}

// An admin page: an edit form reads its record's values by name.
class ABPage extends BPage
{
    public $PInfo = NULL;
    public $SiteName = 'Site';

    public function GetValue($type, $key = null, $default = null)
    {
        if ($key !== null)
            return parent::GetValue($type, $key, $default);
        if ($type == 'id' && !is_array($this->PInfo))
            return $this->_ID;
        return Html(is_array($this->PInfo) && isset($this->PInfo[$type]) ? $this->PInfo[$type] : '');
    }
}

// The object of a template used on a page; its class runs Exec from OnInit.
class TempletePage extends BPage
{
    protected $ownerPage = null;
    protected $propertyValues = array();

    public function __construct()
    {
        $this->RPath = rtrim(defined('ROOT') ? ROOT : '', '/');
        $this->OnInit();
    }

    public function Exec() {}

    public function AddPage($page)
    {
        $this->ownerPage = $page;
    }

    public function AddPagePropertyValue($name, $value)
    {
        $this->propertyValues[$name] = $value;
    }

    public function GetPageValue($name)
    {
        if (isset($this->propertyValues[$name]))
            return Html($this->propertyValues[$name]);
        return parent::GetPageValue($name);
    }

    public function ToString()
    {
        return '';
    }
}
