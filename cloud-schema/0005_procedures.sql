-- The remote procedures (POST /rest/v1/rpc/<name>). Each runs with the schema owner's rights and
-- checks its caller itself; each is idempotent, since the application re-sends a call that timed
-- out. Only signed-in callers may run them: the anonymous role gets "permission denied" (401).
--
-- Account resolution in the application: its own active membership, else claim_pending_invite,
-- else bootstrap_own_account, then its membership again.

-- Takes up an invitation to the caller's confirmed e-mail (trimmed, any case): the oldest active
-- pending row gets the caller as its user, with the name, role and overrides the inviter chose.
-- A caller who already belongs to an account claims nothing and is told that account. An
-- unconfirmed e-mail claims nothing: anyone can sign up with an address they do not own.
create function public.claim_pending_invite()
returns table (account_id uuid, claimed boolean)
language plpgsql security definer
set search_path = ''
as $$
declare
    caller uuid := auth.uid();
    current_account uuid := corvanta.caller_account();
    address text := corvanta.caller_confirmed_email();
    invitation public.account_members;
begin
    if caller is null then
        raise insufficient_privilege using message = 'permission denied';
    end if;
    if current_account is not null then
        return query select current_account, false;
        return;
    end if;
    -- One claim at a time per user, so two concurrent calls cannot take two invitations.
    perform pg_advisory_xact_lock(hashtext('corvanta.membership'), hashtext(caller::text));
    current_account := corvanta.caller_account();
    if current_account is not null then
        return query select current_account, false;
        return;
    end if;
    if address is not null then
        select m.* into invitation
        from public.account_members m
        where m.user_id is null and m.is_active and lower(trim(m.invited_email)) = lower(trim(address))
        order by m.created_at, m.id
        limit 1
        for update;
    end if;
    if invitation.id is null then
        return query select null::uuid, false;
        return;
    end if;
    update public.account_members set user_id = caller where id = invitation.id;
    return query select invitation.account_id, true;
end
$$;

-- Makes the caller the owner of a new account unless they already have one. The owner's member
-- row gets role "admin" (the owner has every right anyway) and the display name of the user's
-- metadata, else the e-mail, as its name.
create function public.bootstrap_own_account()
returns table (account_id uuid)
language plpgsql security definer
set search_path = ''
as $$
declare
    caller uuid := auth.uid();
    current_account uuid := corvanta.caller_account();
    owner_name text;
    new_account uuid;
begin
    if caller is null then
        raise insufficient_privilege using message = 'permission denied';
    end if;
    if current_account is not null then
        return query select current_account;
        return;
    end if;
    perform pg_advisory_xact_lock(hashtext('corvanta.membership'), hashtext(caller::text));
    current_account := corvanta.caller_account();
    if current_account is not null then
        return query select current_account;
        return;
    end if;
    select coalesce(nullif(trim(u.raw_user_meta_data ->> 'display_name'), ''), u.email, '')
    into owner_name
    from auth.users u where u.id = caller;
    insert into public.accounts (name, owner_user_id) values (coalesce(owner_name, ''), caller)
    returning id into new_account;
    insert into public.account_members (account_id, user_id, invited_email, name, role, is_owner, is_active,
        module_overrides)
    values (new_account, caller, null, coalesce(owner_name, ''), 'admin', true, true, '{}');
    return query select new_account;
end
$$;

-- Invites an e-mail into the caller's account with a role. Only the owner and the account's
-- admins invite. Inviting the same pending e-mail again updates its name and role and answers
-- the same id. An e-mail whose user already belongs to an account is refused (409): a user with
-- an account never claims an invitation. The invitation e-mail itself is the back end's business.
create function public.invite_team_member(p_email text, p_name text, p_role text)
returns table (invited_id uuid)
language plpgsql security definer
set search_path = ''
as $$
declare
    current_account uuid := corvanta.caller_account();
    address text := trim(coalesce(p_email, ''));
    existing_account uuid;
    pending uuid;
begin
    if current_account is null or not corvanta.is_account_admin() then
        raise insufficient_privilege using message = 'permission denied';
    end if;
    if p_role is null or p_role not in ('admin', 'editor', 'viewOnly') then
        raise invalid_parameter_value using message = 'invalid role';
    end if;
    if address = '' or position('@' in address) = 0 then
        raise invalid_parameter_value using message = 'invalid email';
    end if;
    select m.account_id into existing_account
    from auth.users u
    join public.account_members m on m.user_id = u.id and m.is_active
    where lower(u.email) = lower(address)
    limit 1;
    if existing_account = current_account then
        raise unique_violation using message = 'already a member of this account';
    elsif existing_account is not null then
        raise unique_violation using message = 'already a member of another account';
    end if;

    perform pg_advisory_xact_lock(hashtext('corvanta.invitation'), hashtext(current_account::text || lower(address)));
    select m.id into pending
    from public.account_members m
    where m.account_id = current_account and m.user_id is null and m.is_active
        and lower(trim(m.invited_email)) = lower(address)
    order by m.created_at, m.id
    limit 1;
    if pending is not null then
        update public.account_members set name = coalesce(p_name, ''), role = p_role where id = pending;
        return query select pending;
        return;
    end if;
    insert into public.account_members (account_id, user_id, invited_email, name, role, is_owner, is_active,
        module_overrides)
    values (current_account, null, address, coalesce(p_name, ''), p_role, false, true, '{}')
    returning id into pending;
    return query select pending;
end
$$;

-- One row per account for the platform administrator's panel: its owner, first vessel, counts,
-- latest activity (the newest updated_at among the account's rows) and the owner's application
-- version, most recently active first. Only for the platform administrator: the caller's
-- confirmed e-mail must be the project's admin_email setting (corvanta.settings).
create function public.admin_account_summary()
returns table (account_id uuid, owner_user_id uuid, owner_email text, first_vessel_name text, vessels bigint,
    tasks bigint, last_active timestamptz, app_version text)
language plpgsql stable security definer
set search_path = ''
as $$
declare
    activity text;
begin
    if not exists (
        select 1 from corvanta.settings s
        where s.name = 'admin_email' and lower(trim(s.value)) = lower(corvanta.caller_confirmed_email())) then
        raise insufficient_privilege using message = 'permission denied';
    end if;
    -- Every account table that carries updated_at.
    select string_agg(format('select account_id, max(updated_at) as stamp from public.%I group by account_id',
            c.table_name), ' union all ')
    into activity
    from information_schema.columns c
    where c.table_schema = 'public' and c.column_name = 'updated_at'
        and exists (select 1 from information_schema.columns a
            where a.table_schema = 'public' and a.table_name = c.table_name and a.column_name = 'account_id');
    return query execute format($sql$
        with activity as (select a.account_id, max(a.stamp) as stamp from (%s) a group by a.account_id)
        select a.id, m.user_id, u.email::text,
            (select v.name from public.vessels v where v.account_id = a.id
                order by v.sort_order nulls last, v.name limit 1),
            (select count(*) from public.vessels v where v.account_id = a.id),
            (select count(*) from public.maintenance_tasks t where t.account_id = a.id),
            activity.stamp::timestamptz,
            (select s.app_version from public.user_settings s where s.user_id = m.user_id)
        from public.accounts a
        left join public.account_members m on m.account_id = a.id and m.is_owner
        left join auth.users u on u.id = m.user_id
        left join activity on activity.account_id = a.id
        order by activity.stamp desc nulls last, a.created_at, a.id
    $sql$, activity);
end
$$;

revoke all on function public.claim_pending_invite(), public.bootstrap_own_account(),
    public.invite_team_member(text, text, text), public.admin_account_summary()
    from public, anon;
grant execute on function public.claim_pending_invite(), public.bootstrap_own_account(),
    public.invite_team_member(text, text, text), public.admin_account_summary()
    to authenticated, service_role;
