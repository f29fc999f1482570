-- Users who leave, and tokens that outlive their user's access. An access token stays valid until
-- it expires (an hour); the rules here end its use as soon as its user is deleted, banned or past
-- the access end date the administrator set (user_metadata.expires_at).

-- A deleted user's memberships end; the rows they pushed stay with the account.
create function corvanta.end_memberships_of_deleted_user() returns trigger
language plpgsql security definer
set search_path = ''
as $$
begin
    update public.account_members set is_active = false where user_id = old.id and is_active;
    return old;
end
$$;

create trigger corvanta_end_memberships after delete on auth.users
    for each row execute function corvanta.end_memberships_of_deleted_user();

-- Run by the REST interface before every request (PostgREST's db-pre-request): a token whose user
-- is banned or past their access end date is refused with 401 at once, so the application refreshes,
-- is refused there too, and signs out. A deleted user's reads and procedure calls get 401 as well;
-- their writes go on to the user_id error of 0003, the application's sign-out signal.
create function corvanta.check_request() returns void
language plpgsql stable security definer
set search_path = ''
as $$
declare
    caller uuid := auth.uid();
    account auth.users;
    expires_at timestamptz;
    reason text;
begin
    if caller is null then
        return;
    end if;
    select * into account from auth.users u where u.id = caller;
    if account.id is null then
        if current_setting('request.method', true) in ('GET', 'HEAD')
            or coalesce(current_setting('request.path', true), '') like '%/rpc/%' then
            reason := 'User not found';
        end if;
    elsif account.banned_until is not null and account.banned_until > now() then
        reason := 'User access revoked';
    else
        begin
            expires_at := nullif(account.raw_user_meta_data ->> 'expires_at', '')::timestamptz;
        exception when others then
            expires_at := null;
        end;
        if expires_at is not null and expires_at <= now() then
            reason := 'User access revoked';
        end if;
    end if;
    if reason is not null then
        raise sqlstate 'PGRST' using
            message = json_build_object('code', 'PGRST301', 'message', reason, 'details', null, 'hint', null)::text,
            detail = json_build_object('status', 401, 'headers', json_build_object())::text;
    end if;
end
$$;

grant usage on schema corvanta to anon;
grant execute on function corvanta.check_request() to anon, authenticated, service_role;
alter role authenticator set pgrst.db_pre_request = 'corvanta.check_request';
notify pgrst, 'reload config';
