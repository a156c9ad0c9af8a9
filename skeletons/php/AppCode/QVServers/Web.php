<?php
// The site framework's page classes. A generated page class derives from
// BPage (an admin page from ABPage, a template's class from TempletePage);
// its constructor loads the data, and the markup then reads escaped values
// from the page object.
namespace System\Web;

require_once __DIR__ . '/Common.php';
require_once __DIR__ . '/DAL/dbbase.php';
require_once __DIR__ . '/Config.php';

use QVServers\DatabaseError;
use QVServers\Security;
use QVServers\Utils;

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
        return isset($this->info[$name]) ? $this->info[$name] : NULL;
    }

    public function GetPageValue($name)
    {
        return Utils::Html(isset($this->info[$name]) ? $this->info[$name] : '');
    }
}

class BPage
{
    public $RPath = '';
    public $_ID = 0;
    protected $pageArray = array();
    protected $sysValues = array();
    protected $dataSourceName = '';
    protected $imageObjects = array();
    protected $sysBLL = array();
    protected $controls = array();

    public function __construct()
    {
        $this->Prepare();
        try {
            $this->OnInit();
            $this->PageLoad();
        } catch (DatabaseError $error) {
            $this->ShowFailure(503, $error->getMessage());
        }
    }

    protected function Prepare()
    {
        $this->RPath = rtrim(defined('ROOT') ? ROOT : '', '/');
        $id = Utils::GetValue('id', '0');
        $this->_ID = is_string($id) && preg_match('/^\d{1,10}$/', $id) === 1 ? (int)$id : 0;
    }

    public function OnInit() {}

    public function PageLoad() {}

    // A short page of its own in place of the page, then the end.
    protected function ShowFailure($status, $message)
    {
        if (!headers_sent())
            http_response_code($status);
        echo "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\" /><title>" . Utils::Html($message)
            . "</title></head><body><p class=\"_sys_error\">" . Utils::Html($message) . "</p></body></html>\n";
        exit;
    }

    // System values by their code names.
    public function __get($name)
    {
        switch ($name) {
        case 'date_now':
            return date('Y-m-d H:i:s');
        case 'date_today':
            return date('Y-m-d');
        case 'client_ip':
            return Utils::Html(isset($_SERVER['REMOTE_ADDR']) ? $_SERVER['REMOTE_ADDR'] : '');
        }
        return NULL;
    }

    // A record the page needs is missing.
    public function WriteError($message = NULL)
    {
        $this->ShowFailure(404, $message === NULL ? '您访问的记录不存在。' : (string)$message);
    }

    // An event whose result may change bound controls.
    public function AddSysBLL($event)
    {
        $this->sysBLL[] = $event;
    }

    public function SetDataSourceName($name)
    {
        $this->dataSourceName = (string)$name;
    }

    // One more view of the record: the table's "count" field grows by one.
    public function PageCount($table, $id)
    {
        $name = \QVServers\DAL\DBBase::QuoteName($table);
        if ($name === NULL || (int)$id <= 0)
            return;
        $db = new \QVServers\DAL\DBBase();
        $db->ExecuteNonQuery('UPDATE ' . $name . ' SET `count` = `count` + 1 WHERE id = ?', array('i', (int)$id));
    }

    public function SetPageArray($name, $info)
    {
        if (is_array($info) && array_key_exists($name, $info))
            $this->pageArray[$name] = $info[$name];
    }

    public function AddSysValue($name, $value)
    {
        $this->sysValues[$name] = $value;
    }

    // The value, or the fallback when the page set none (a page's title).
    public function GetSysValue($name, $fallback = '')
    {
        return Utils::Html(isset($this->sysValues[$name]) ? $this->sysValues[$name] : $fallback);
    }

    public function GetPageValue($name)
    {
        if (isset($this->sysValues[$name]))
            return Utils::Html($this->sysValues[$name]);
        return Utils::Html(isset($this->pageArray[$name]) ? $this->pageArray[$name] : '');
    }

    private static function Typed($type, $value)
    {
        switch ($type) {
        case 'int':
            return is_numeric($value) ? (int)$value : 0;
        case 'float':
            return is_numeric($value) ? (float)$value : 0.0;
        case 'datetime':
            return Utils::ChangeDate($value, $type);
        }
        return (string)$value;
    }

    private static function Read($source, $type, $key, $default)
    {
        $value = Utils::RequestEntry($source, $key);
        if ($value === NULL || is_array($value))
            return $default;
        return self::Typed($type, $value);
    }

    public function GetValue($type, $key, $default = NULL)
    {
        return self::Read($_GET, $type, $key, $default);
    }

    public function PostValue($type, $key, $default = NULL)
    {
        return self::Read($_POST, $type, $key, $default);
    }

    public function SessionValue($type, $key, $default = NULL)
    {
        return self::Read(isset($_SESSION) ? $_SESSION : array(), $type, $key, $default);
    }

    public function CookiesValue($type, $key, $default = NULL)
    {
        return self::Read($_COOKIE, $type, $key, $default);
    }

    public function Count($list)
    {
        return is_array($list) ? count($list) : 0;
    }

    // An image address for an attribute: escaped, and never a script
    // address.
    public function GetImagePath($path)
    {
        $path = trim((string)$path);
        if (preg_match('/^\s*(javascript|vbscript|data):/i', $path) === 1)
            return '';
        return Utils::Html($path);
    }

    public function GetHeadScript()
    {
        return '';
    }

    public function GetBodyScript()
    {
        return '';
    }

    // A conditional block of markup is shown unless its control's value is
    // missing or false; the attribute pairs are kept for the markup.
    public function SetControl($name, $value = NULL, ...$attributes)
    {
        $this->controls[$name] = $attributes;
        return $value !== NULL && $value !== FALSE;
    }

    public function Attr($name, $value)
    {
        return array($name, $value);
    }

    public function GetControlText($name, $index = NULL)
    {
        return Utils::Html(isset($this->pageArray[$name]) ? $this->pageArray[$name] : '');
    }

    public function SetImageObjectMAP()
    {
        // The settings folder is "config"; sites made by earlier versions
        // of the designer have it as "Config" too.
        foreach (array('config', 'Config') as $folder)
            if (!defined('ImageObjectMAP') && is_file(ROOT . $folder . '/ImageObject.php'))
                require_once ROOT . $folder . '/ImageObject.php';
        $this->imageObjects = defined('ImageObjectMAP') ? ImageObjectMAP : array();
    }
}

// An admin page: only for a signed-in administrator; an edit form reads its
// record's fields by name (FieldHtml escaped, FieldValue as stored), and
// GetValue reads the request as on every page.
class ABPage extends BPage
{
    public $PInfo = NULL;
    public $SiteName = \QVServers\Config::SiteName;
    public $PTitle = '';

    public function __construct()
    {
        Security::StartSession();
        if (!Security::IsAdministrator()) {
            if (!headers_sent()) {
                http_response_code(302);
                header('Location: ' . $this->GetLoginUrl());
            }
            exit;
        }
        parent::__construct();
    }

    // The login page beside the admin default page; the admin pages sit one
    // folder below it.
    protected function GetLoginUrl()
    {
        $folder = basename(dirname(isset($_SERVER['SCRIPT_NAME']) ? $_SERVER['SCRIPT_NAME'] : ''));
        return strtolower($folder) === 'pages' ? '../login.php' : 'login.php';
    }

    public function GetLoginUrlText()
    {
        return $this->GetLoginUrl();
    }

    public function Token()
    {
        return Security::Token();
    }

    // A stored picture path without a scheme or a leading "/" is from the
    // site's root, as the admin list shows it; the admin pages sit below it.
    public function GetImagePath($path)
    {
        $shown = parent::GetImagePath($path);
        if ($shown === '' || preg_match('#^([a-z][a-z0-9+.-]*:|/)#i', $shown) === 1)
            return $shown;
        return $this->RPath . '/' . $shown;
    }

    // A field of the edited record as stored ("id" of a new record: the
    // page's id), for code that escapes it itself.
    public function FieldValue($name)
    {
        if ($name == 'id' && !is_array($this->PInfo))
            return $this->_ID;
        return is_array($this->PInfo) && isset($this->PInfo[$name]) ? $this->PInfo[$name] : '';
    }

    // The same field escaped for the markup.
    public function FieldHtml($name)
    {
        return Utils::Html($this->FieldValue($name));
    }
}

// The object of a template used on a page; its class runs Exec from OnInit.
class TempletePage extends BPage
{
    protected $ownerPage = NULL;
    protected $propertyValues = array();

    public function __construct()
    {
        $this->Prepare();
        try {
            $this->OnInit();
        } catch (DatabaseError $error) {
            $this->ShowFailure(503, $error->getMessage());
        }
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
            return Utils::Html($this->propertyValues[$name]);
        return parent::GetPageValue($name);
    }

    public function ToString()
    {
        return '';
    }
}
