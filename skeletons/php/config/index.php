<?php
// Settings and data of the site, not pages.
http_response_code(404);
