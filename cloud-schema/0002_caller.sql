-- Who the caller is: the signed-in user (auth.uid(), from the request's token), the account of
-- their one active membership, and the rights their role and module overrides give them there.
-- The policies of 0004, the triggers of 0003 and the procedures of 0005 ask only these functions,
-- so every way in applies the same rules:
--   * an owner has every right, whatever their role text or overrides say;
--   * "admin" adds, changes and deletes; "editor" adds and changes; any other role reads only;
--   * a "readOnly" or "hidden" override takes writes (and deletes) away in that module; reads are
--     never limited by overrides (a sync pulls whole tables).
-- They read account_members with the rights of the schema owner: the policies on account_members
-- ask them too, and would otherwise recurse.

create function corvanta.caller_membership()
returns table (member_id uuid, account_id uuid, role text, is_owner boolean, module_overrides jsonb)
language sql stable security definer
set search_path = ''
as $$
    select m.id, m.account_id, m.role, m.is_owner, m.module_overrides
    from public.account_members m
    where m.user_id = auth.uid() and m.is_active
    order by m.created_at, m.id
    limit 1
$$;

-- Null while the caller has no active membership: every account-scoped row is then out of reach.
create function corvanta.caller_account() returns uuid
language sql stable security definer
set search_path = ''
as $$
    select account_id from corvanta.caller_membership()
$$;

create function corvanta.is_account_admin() returns boolean
language sql stable security definer
set search_path = ''
as $$
    select coalesce((select is_owner or role = 'admin' from corvanta.caller_membership()), false)
$$;

-- Writes in a module: `module` is the overrides key of the table's module, null for the tables
-- only the role governs (vessels, vessel profiles, crew board posts).
create function corvanta.can_write(module text) returns boolean
language sql stable security definer
set search_path = ''
as $$
    select coalesce((
        select is_owner
            or (role in ('admin', 'editor')
                and (module is null or coalesce(module_overrides ->> module, 'inherit') not in ('readOnly', 'hidden')))
        from corvanta.caller_membership()), false)
$$;

create function corvanta.can_delete(module text) returns boolean
language sql stable security definer
set search_path = ''
as $$
    select coalesce((
        select is_owner
            or (role = 'admin'
                and (module is null or coalesce(module_overrides ->> module, 'inherit') not in ('readOnly', 'hidden')))
        from corvanta.caller_membership()), false)
$$;

-- Roles in rising order of rights; an unknown text ranks below all of them.
create function corvanta.role_rank(role text) returns integer
language sql immutable
set search_path = ''
as $$
    select coalesce(array_position(array['viewOnly', 'editor', 'admin'], role), 0)
$$;

-- True while a statement runs with the rights of a signed-in caller of the REST interface; false
-- inside the procedures and cascades (which run as the schema owner), for the service role and for
-- the project's own administration. The triggers of 0003 enforce the caller's rules only then.
create function corvanta.acting_for_caller() returns boolean
language sql stable
set search_path = ''
as $$
    select current_user = 'authenticated'
$$;

create function corvanta.user_exists(user_id uuid) returns boolean
language sql stable security definer
set search_path = ''
as $$
    select exists (select 1 from auth.users u where u.id = user_id)
$$;

-- The caller's e-mail as the project's users hold it (never the one a request claims), once the
-- user has confirmed it; null otherwise.
create function corvanta.caller_confirmed_email() returns text
language sql stable security definer
set search_path = ''
as $$
    select u.email from auth.users u where u.id = auth.uid() and u.email_confirmed_at is not null
$$;

grant usage on schema corvanta to authenticated, service_role;
grant execute on function corvanta.caller_account(), corvanta.is_account_admin(), corvanta.can_write(text),
    corvanta.can_delete(text), corvanta.role_rank(text), corvanta.acting_for_caller(), corvanta.user_exists(uuid),
    corvanta.valid_module_overrides(jsonb)
    to authenticated, service_role;
