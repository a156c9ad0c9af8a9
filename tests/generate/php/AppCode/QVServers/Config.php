<?php
// Test stand-in of the site settings the admin controllers load.
namespace QVServers;

class Config
{
    const SiteName = 'Site';
}
