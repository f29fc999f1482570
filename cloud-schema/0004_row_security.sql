-- Row-level security on every table. Each table's grants are set here in full (a project may hand
-- every new table to the API roles by default). Signed-in callers (the authenticated role) reach only their
-- own account's rows; the anonymous role reaches no table at all, so a request without a user is
-- refused (401) instead of answered with an empty list that a sync would take for "no records".
--
-- For every table, USING says which rows the caller can see (and so change or delete at all), and
-- WITH CHECK what the caller's rights allow the rows to become. Keeping the two apart makes a write
-- the caller may not make an error (403) rather than a silent no-op; deletes are checked by 0003's
-- trigger for the same reason.
--
--   account data           rows of the caller's account; add and change: admin, editor, owner (and
--                          not in a module overridden "readOnly" or "hidden"); delete: 0003
--   crew_board_posts       the same, with the role alone; delete: the author or an account admin
--   crew_board_acknowledgments   rows of the caller's account; every member writes their own
--   user_settings, user_profiles rows of the caller's own user
--   account_members        the caller's account (pending invitations included) and the caller's
--                          own rows; created only by the procedures of 0005, never deleted; account
--                          admins change name, role, activity and overrides, within the rules
--                          of corvanta.member_change_allowed
--   accounts               the caller's own account, read only

create procedure corvanta.protect_account_table(table_name text, module text)
language plpgsql
set search_path = ''
as $$
begin
    execute format('alter table public.%I enable row level security', table_name);
    execute format('revoke all on public.%I from public, anon, authenticated', table_name);
    execute format('grant select, insert, update, delete on public.%I to authenticated', table_name);
    execute format('grant all on public.%I to service_role', table_name);
    execute format('create policy "account members read" on public.%I for select to authenticated '
        'using (account_id = (select corvanta.caller_account()))', table_name);
    execute format('create policy "writers add" on public.%I for insert to authenticated '
        'with check (account_id = (select corvanta.caller_account()) and user_id = (select auth.uid()) '
        'and (select corvanta.can_write(%L)))', table_name, module);
    execute format('create policy "writers change" on public.%I for update to authenticated '
        'using (account_id = (select corvanta.caller_account())) '
        'with check (account_id = (select corvanta.caller_account()) and (select corvanta.can_write(%L)))',
        table_name, module);
    execute format('create policy "account members delete" on public.%I for delete to authenticated '
        'using (account_id = (select corvanta.caller_account()))', table_name);
end
$$;

call corvanta.protect_account_table('vessels', null);
call corvanta.protect_account_table('vessel_profiles', null);
call corvanta.protect_account_table('maintenance_tasks', 'tasks');
call corvanta.protect_account_table('service_logs', 'tasks');
call corvanta.protect_account_table('ships_log', 'shipslog');
call corvanta.protect_account_table('bunkering_records', 'bunkering');
call corvanta.protect_account_table('ship_documents', 'documents');
call corvanta.protect_account_table('ship_contacts', 'contacts');
call corvanta.protect_account_table('equipment', 'equipment');
call corvanta.protect_account_table('voyage_plans', 'voyage');
call corvanta.protect_account_table('saved_waypoints', 'voyage');
call corvanta.protect_account_table('crew_members', 'crew');
call corvanta.protect_account_table('guest_profiles', 'guests');
call corvanta.protect_account_table('calendar_events', 'calendar');
call corvanta.protect_account_table('ism_records', 'ism');
call corvanta.protect_account_table('marpol_records', 'marpol');
call corvanta.protect_account_table('gmdss_test_logs', 'gmdss');
call corvanta.protect_account_table('ism_check_definitions', 'ism');
call corvanta.protect_account_table('subscription_accounts', 'subscriptions');
call corvanta.protect_account_table('yard_periods', 'yardRefit');
call corvanta.protect_account_table('work_orders', 'yardRefit');
call corvanta.protect_account_table('punch_list_items', 'yardRefit');
call corvanta.protect_account_table('yard_log_entries', 'yardRefit');
call corvanta.protect_account_table('crew_board_posts', null);

-- Every active member acknowledges, view-only ones included, and only as themselves.
alter table public.crew_board_acknowledgments enable row level security;
revoke all on public.crew_board_acknowledgments from public, anon, authenticated;
grant select, insert, update, delete on public.crew_board_acknowledgments to authenticated;
grant all on public.crew_board_acknowledgments to service_role;
create policy "account members read" on public.crew_board_acknowledgments for select to authenticated
    using (account_id = (select corvanta.caller_account()));
create policy "members acknowledge" on public.crew_board_acknowledgments for insert to authenticated
    with check (account_id = (select corvanta.caller_account()) and user_id = (select auth.uid()));
create policy "members change their acknowledgements" on public.crew_board_acknowledgments
    for update to authenticated
    using (account_id = (select corvanta.caller_account()) and user_id = (select auth.uid()))
    with check (account_id = (select corvanta.caller_account()) and user_id = (select auth.uid()));
create policy "account members delete" on public.crew_board_acknowledgments for delete to authenticated
    using (account_id = (select corvanta.caller_account()));

-- One row per user, written and read by that user alone.
do $$
declare
    name text;
begin
    foreach name in array array['user_settings', 'user_profiles']
    loop
        execute format('alter table public.%I enable row level security', name);
        execute format('revoke all on public.%I from public, anon, authenticated', name);
        execute format('grant select, insert, update, delete on public.%I to authenticated', name);
        execute format('grant all on public.%I to service_role', name);
        execute format('create policy "own row" on public.%I for all to authenticated '
            'using (user_id = (select auth.uid())) with check (user_id = (select auth.uid()))', name);
    end loop;
end
$$;

-- An account administrator's change of a member row, compared with the stored row: the identity
-- columns stay as they are, the owner's role and activity stay as they are, and nobody raises
-- their own role. Role texts and overrides are the check constraints' business (400, not 403).
create function corvanta.member_change_allowed(changed public.account_members) returns boolean
language sql stable security definer
set search_path = ''
as $$
    select coalesce((
        select changed.account_id = stored.account_id
            and changed.user_id is not distinct from stored.user_id
            and changed.invited_email is not distinct from stored.invited_email
            and changed.is_owner = stored.is_owner
            and changed.created_at = stored.created_at
            and (not stored.is_owner or (changed.role = stored.role and changed.is_active = stored.is_active))
            and (stored.user_id is distinct from auth.uid()
                or corvanta.role_rank(changed.role) <= corvanta.role_rank(stored.role))
        from public.account_members stored
        where stored.id = changed.id), false)
$$;
revoke all on function corvanta.member_change_allowed(public.account_members) from public;
grant execute on function corvanta.member_change_allowed(public.account_members) to authenticated, service_role;

alter table public.account_members enable row level security;
revoke all on public.account_members from public, anon, authenticated;
-- No delete: memberships end by is_active = false.
grant select, insert, update on public.account_members to authenticated;
grant all on public.account_members to service_role;
create policy "account and own memberships" on public.account_members for select to authenticated
    using (account_id = (select corvanta.caller_account()) or user_id = (select auth.uid()));
create policy "account administrators manage members" on public.account_members for update to authenticated
    using (account_id = (select corvanta.caller_account()) or user_id = (select auth.uid()))
    with check (account_id = (select corvanta.caller_account())
        and (select corvanta.is_account_admin())
        and corvanta.member_change_allowed(account_members));
-- The application changes members by upsert, and PostgreSQL holds the row an upsert proposes to
-- the insert rules even when it updates a stored row instead. The proposal must be an allowed
-- change of a stored row: a row that does not exist yet never is.
create policy "account administrators change members by upsert" on public.account_members
    for insert to authenticated
    with check (account_id = (select corvanta.caller_account())
        and (select corvanta.is_account_admin())
        and corvanta.member_change_allowed(account_members));

alter table public.accounts enable row level security;
revoke all on public.accounts from public, anon, authenticated;
grant select on public.accounts to authenticated;
grant all on public.accounts to service_role;
create policy "own account" on public.accounts for select to authenticated
    using (id = (select corvanta.caller_account()));

revoke all on corvanta.settings from public, anon, authenticated;
