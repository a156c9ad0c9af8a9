<?php
// The admin pages of the site's tables are generated here.
header('Location: ../default.php', TRUE, 302);
