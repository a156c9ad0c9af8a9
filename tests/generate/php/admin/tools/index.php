<?php
// The admin pages' tools folder; the admin back end is not part of this stand-in yet.
