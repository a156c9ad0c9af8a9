<?php
// Site settings the admin pages and controllers read.
namespace QVServers;

class Config
{
    const SiteName = '网站';
}
