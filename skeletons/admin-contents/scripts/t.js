// Admin back end helpers: messages, navigation, posting with the session's
// token, and the form submitter with its field checks. Values are always
// put into the page as text.
(function ($) {
    window._token = function () {
        var match = document.cookie.match(/(?:^|;\s*)QVToken=([^;]+)/);
        return match ? match[1] : '';
    };

    window._alert = function (message, closed) {
        var mask = $('<div class="qv-mask"></div>');
        var box = $('<div class="qv-dialog qv-alert"><p></p><button class="btn btn-primary" type="button">确定</button></div>');
        box.find('p').text(message);
        box.css({ left: Math.max(0, ($(window).width() - 300) / 2), top: 80 });
        box.find('button').on('click', function () {
            mask.remove();
            box.remove();
            if (closed)
                closed();
        });
        $('body').append(mask, box);
        box.find('button').trigger('focus');
    };

    window._toUrl = function (url) {
        window.location.href = url;
    };

    // A POST with the token; the JSON answer goes to done. A lost session
    // goes back to the login page.
    window._post = function (url, data, done) {
        return $.ajax({ url: url, type: 'POST', data: data, dataType: 'json',
                        headers: { 'X-CSRF-Token': _token() } })
            .done(function (json) {
                if (done)
                    done(json);
            })
            .fail(function (xhr) {
                if (xhr.status == 401) {
                    window.top.location.href = _loginUrl;
                    return;
                }
                var json = xhr.responseJSON;
                _alert(json && json.Msg ? json.Msg : '请求失败（' + xhr.status + '）');
            });
    };

    var rules = {
        Num: /^-?\d+$/,
        FLoat: /^-?\d+(\.\d+)?$/
    };

    function Check(field) {
        var input = $(field);
        var value = $.trim(input.val() || '');
        var tip = input.siblings('em');
        var message = '';
        if (input.hasClass('_must') && value === '')
            message = input.attr('data-e') || '请填写此项';
        else if (value !== '' && input.attr('data-r')) {
            var rule = rules[input.attr('data-r')];
            var pattern = rule || null;
            if (!rule) {
                try {
                    pattern = new RegExp(input.attr('data-r'));
                } catch (e) {
                    pattern = null;
                }
            }
            if (pattern && !pattern.test(value))
                message = input.attr('data-m') || input.attr('data-e') || '格式不正确';
        }
        tip.text(message);
        return message === '';
    }

    $.fn.formSubmit = function (options) {
        return this.each(function () {
            var form = $(this);
            form.on('submit', function (event) {
                event.preventDefault();
                if (window.UM)
                    UM.syncAll();
                var valid = true;
                form.find('input[name], textarea[name], select[name]').each(function () {
                    valid = Check(this) && valid;
                });
                if (!valid)
                    return;
                _post(form.attr('action'), form.serialize(), function (json) {
                    if (json && json.State == 1) {
                        if (options && options.success)
                            options.success(json);
                    } else {
                        _alert(json && json.Msg ? json.Msg : '提交失败');
                    }
                    if (options && options.conplete)
                        options.conplete(json);
                });
            });
        });
    };

    // Picture upload of the edit forms: a holder with an upload link picks
    // a picture, posts it with the token to options.url, and gives the JSON
    // answer to options.callback with the holder. The picker waits hidden
    // outside the holder, whose own input takes the saved path.
    $.fn._upload = function (options) {
        return this.each(function () {
            var holder = this;
            if ($(holder).find('._uploadImage').length === 0)
                return;
            var picker = $('<input type="file" class="_imagePicker" accept="image/png,image/jpeg,image/gif" hidden="hidden" />');
            $('body').append(picker);
            $(holder).on('click', '._uploadImage, img', function (event) {
                event.preventDefault();
                picker.val('');
                picker.trigger('click');
            });
            picker.on('change', function () {
                if (!this.files || this.files.length === 0)
                    return;
                var data = new FormData();
                data.append('image', this.files[0]);
                data.append('__token', _token());
                $.ajax({ url: options.url, type: 'POST', data: data, processData: false, contentType: false,
                         dataType: 'json' })
                    .done(function (json) {
                        options.callback(json, holder);
                    })
                    .fail(function (xhr) {
                        if (xhr.status == 401) {
                            window.top.location.href = _loginUrl;
                            return;
                        }
                        options.callback(xhr.responseJSON || { State: 0 }, holder);
                    });
            });
        });
    };

    $(function () {
        $('select._select_').each(function () {
            var value = $(this).attr('data-v');
            if (value !== undefined && value !== '')
                $(this).val(value);
        });
    });
})(jQuery);
