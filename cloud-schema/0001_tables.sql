-- The tables: the accounts and their members, and one table per kind of record the application
-- synchronises. Column names, types and required columns are the ones corvanta-cloud serves; who may
-- see and change which rows is 0004's business, and the time stamps 0003's. Required columns are
-- declared NOT NULL here; 0003 moves those a push of changed columns may leave out to a check on
-- the row each write leaves.
--
-- Types: ids are uuid (compared without regard to case, emitted in lower case); "JSON text"
-- columns are plain text the application writes and reads back verbatim; integers are bigint, other
-- numbers double precision; every instant is corvanta.instant (0008 gives the row stamps,
-- updated_at, a domain of their own, to the microsecond). No foreign keys: the application may
-- name a vessel, task or post that does not exist, and an error naming a user foreign key signs the
-- application out (0003 raises that one on purpose).

create schema if not exists corvanta;
comment on schema corvanta is
    'Corvanta''s rules: helper functions, triggers and settings. Not exposed through the REST interface.';
revoke all on schema corvanta from public;
-- Its functions are for the policies and triggers; each is granted where it is needed.
alter default privileges in schema corvanta revoke execute on routines from public;

-- Whole seconds, years 1 to 9999: instants the application can read back. A finer value is rounded
-- to the second; one outside the range is refused (23514).
create domain corvanta.instant as timestamptz(0)
    check (value >= timestamptz '0001-01-01 00:00:00+00' and value < timestamptz '10000-01-01 00:00:00+00');

-- Settings of this project that only its operators change (see README.md).
create table corvanta.settings (
    name text primary key check (name in ('admin_email')),
    value text not null
);

create table public.accounts (
    id uuid primary key default gen_random_uuid(),
    name text not null,
    owner_user_id uuid not null,
    created_at corvanta.instant not null default date_trunc('second', now())
);

-- The modules a member's overrides may name, and what they may set them to.
create function corvanta.valid_module_overrides(overrides jsonb) returns boolean
language sql immutable
set search_path = ''
as $$
    select jsonb_typeof(overrides) = 'object'
        and not exists (
            select 1 from jsonb_each(overrides) as entry
            where entry.key not in ('crew', 'crewCerts', 'crewLeave', 'crewDocs', 'guests', 'ism', 'documents',
                    'contacts', 'subscriptions', 'tasks', 'equipment', 'yardRefit', 'bunkering', 'voyage',
                    'shipslog', 'calendar', 'admin', 'marpol', 'gmdss')
                or jsonb_typeof(entry.value) <> 'string'
                or entry.value #>> '{}' not in ('inherit', 'readOnly', 'hidden'))
$$;

create table public.account_members (
    id uuid primary key default gen_random_uuid(),
    account_id uuid not null,
    user_id uuid,
    invited_email text,
    name text not null,
    role text not null constraint account_members_role_check check (role in ('admin', 'editor', 'viewOnly')),
    is_owner boolean not null default false,
    is_active boolean not null default true,
    module_overrides jsonb not null default '{}'
        constraint account_members_module_overrides_check check (corvanta.valid_module_overrides(module_overrides)),
    created_at corvanta.instant not null default date_trunc('second', now())
);
-- One account per user: at most one active membership, whoever writes it (23505 otherwise).
create unique index account_members_one_active_per_user on public.account_members (user_id)
    where is_active and user_id is not null;
create index account_members_account_id_idx on public.account_members (account_id);

create table public.vessels (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    name text not null,
    type text not null,
    length_feet double precision not null,
    engine_hours double precision not null,
    engine2_hours double precision not null,
    engine3_hours double precision not null,
    generator1_hours double precision not null,
    generator2_hours double precision not null,
    hydraulic_hours double precision not null,
    use_ism boolean,
    sort_order bigint,
    engine_hours_updated_at corvanta.instant,
    number_of_engines bigint,
    has_generator boolean,
    number_of_generators bigint,
    has_hydraulic boolean,
    updated_at corvanta.instant not null
);

create table public.vessel_profiles (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    profile_json text not null,
    photo_path text,
    updated_at corvanta.instant not null
);

create table public.maintenance_tasks (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    title text not null,
    notes text not null,
    category text not null,
    trigger_type text not null,
    is_completed boolean not null,
    due_date corvanta.instant,
    recurring_days bigint,
    due_at_engine_hours double precision,
    recurring_engine_hours double precision,
    photo_paths_json text,
    priority text,
    snoozed_until corvanta.instant,
    kind text,
    hour_source text,
    updated_at corvanta.instant not null
);

create table public.service_logs (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    task_id uuid not null,
    vessel_id uuid not null,
    task_title text not null,
    category text not null,
    completed_date corvanta.instant not null,
    engine_hours_at_service double precision not null,
    technician_notes text not null,
    cost double precision,
    completed_by text,
    equipment_id uuid,
    parts_used text,
    kind text,
    updated_at corvanta.instant not null
);

create table public.ships_log (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    date corvanta.instant not null,
    engine_hours double precision not null,
    hours_underway double precision,
    departure_port text not null,
    arrival_port text not null,
    distance_nm double precision,
    fuel_used_gallons double precision,
    weather text not null,
    sea_state text not null,
    crew_count bigint not null,
    notes text not null,
    skipper text not null,
    guests text,
    crew_roster text,
    trip_log text,
    wind_speed_knots double precision,
    wind_direction text,
    wave_height_feet double precision,
    updated_at corvanta.instant not null
);

create table public.bunkering_records (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    vessel_name text not null,
    date corvanta.instant not null,
    supplier_name text not null,
    port text not null,
    location text not null,
    fuel_type text not null,
    quantity_gallons double precision not null,
    price_per_gallon double precision not null,
    total_charge double precision not null,
    currency text not null,
    invoice_number text not null,
    notes text not null,
    updated_at corvanta.instant not null
);

create table public.ship_documents (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    title text not null,
    category text not null,
    document_number text not null,
    issuing_authority text not null,
    issue_date corvanta.instant,
    expiry_date corvanta.instant,
    notes text not null,
    file_name text,
    file_type text,
    file_path text,
    updated_at corvanta.instant not null
);

create table public.ship_contacts (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    first_name text not null,
    last_name text not null,
    company text not null,
    role text not null,
    phone text not null,
    mobile text not null,
    email text not null,
    vhf_channel text not null,
    port text not null,
    country text not null,
    notes text not null,
    compliance_documents_json text,
    is_authorized_dealer boolean,
    updated_at corvanta.instant not null
);

create table public.equipment (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    component text not null,
    make text not null,
    model text not null,
    serial_number text not null,
    system text not null,
    is_critical boolean not null,
    location text not null,
    year_installed text not null,
    notes text not null,
    warranty_start corvanta.instant,
    warranty_expiry corvanta.instant,
    warranty_notes text,
    document_ids_json text,
    updated_at corvanta.instant not null
);

create table public.voyage_plans (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    plan_name text not null,
    date_created corvanta.instant not null,
    plan_json text not null,
    updated_at corvanta.instant not null
);

create table public.saved_waypoints (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    name text not null,
    latitude double precision not null,
    longitude double precision not null,
    notes text not null,
    category text not null,
    created_at corvanta.instant not null,
    updated_at corvanta.instant not null
);

create table public.crew_members (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    first_name text not null,
    last_name text not null,
    role text not null,
    nationality text not null,
    phone text not null,
    email text not null,
    emergency_name text not null,
    emergency_phone text not null,
    embark_date corvanta.instant,
    disembark_date corvanta.instant,
    is_active boolean not null,
    notes text not null,
    certifications_json text not null,
    extended_json text not null,
    updated_at corvanta.instant not null
);

create table public.guest_profiles (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    first_name text not null,
    last_name text not null,
    title text not null,
    nationality text not null,
    date_of_birth corvanta.instant,
    phone text not null,
    email text not null,
    passport_number text,
    passport_country text,
    passport_expiry corvanta.instant,
    is_vip boolean not null,
    party_group text not null,
    likes text not null,
    dislikes text not null,
    notes text not null,
    medical text not null,
    food_json text not null,
    allergies_json text not null,
    watersports_json text not null,
    sundries_json text not null,
    beverages_json text not null,
    photo_path text,
    documents_json text,
    created_at corvanta.instant not null,
    updated_at corvanta.instant not null
);

create table public.calendar_events (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    title text not null,
    start_date corvanta.instant not null,
    end_date corvanta.instant,
    is_all_day boolean not null,
    location text not null,
    notes text not null,
    updated_at corvanta.instant not null
);

create table public.ism_records (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    check_definition_id uuid,
    check_title text not null,
    check_category text not null,
    check_icon text not null,
    completed_date corvanta.instant not null,
    completed_by text not null,
    crew_present text not null,
    location text not null,
    notes text not null,
    passed boolean not null,
    corrective_action text not null,
    next_due_date corvanta.instant,
    check_type text,
    custom_title text not null,
    updated_at corvanta.instant not null
);

create table public.marpol_records (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    record_type text not null,
    date corvanta.instant not null,
    operation_category text not null,
    quantity text not null,
    disposal_method text not null,
    port text not null,
    latitude text not null,
    longitude text not null,
    receipt_number text not null,
    signed_by text not null,
    notes text not null,
    created_at corvanta.instant not null,
    updated_at corvanta.instant not null
);

create table public.gmdss_test_logs (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    test_type text not null,
    date corvanta.instant not null,
    result text not null,
    performed_by text not null,
    notes text not null,
    created_at corvanta.instant not null,
    updated_at corvanta.instant not null
);

create table public.ism_check_definitions (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    title text not null,
    category text not null,
    icon text not null,
    interval_days bigint not null,
    is_enabled boolean not null,
    is_built_in boolean not null,
    notes text not null,
    updated_at corvanta.instant not null
);

create table public.subscription_accounts (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid,
    service_name text not null,
    provider text not null,
    category text not null,
    username text not null,
    account_number text not null,
    login_url text not null,
    recovery_email text not null,
    mfa_notes text not null,
    monthly_cost double precision,
    currency text not null,
    billing_cycle text not null,
    renewal_date corvanta.instant,
    contact_phone text not null,
    notes text not null,
    is_archived boolean not null,
    updated_at corvanta.instant not null
);

create table public.user_settings (
    user_id uuid primary key,
    selected_vessel_id uuid,
    weather_location text,
    tide_station_id text,
    tide_station_name text,
    onboarding_complete boolean not null,
    display_name text,
    app_version text,
    updated_at corvanta.instant not null
);

create table public.yard_periods (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    name text not null,
    yard_name text not null,
    location text not null,
    status text not null,
    start_date corvanta.instant,
    end_date corvanta.instant,
    estimated_cost double precision,
    actual_cost double precision,
    currency text not null,
    notes text not null,
    updated_at corvanta.instant not null
);

create table public.work_orders (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    yard_period_id uuid not null,
    title text not null,
    trade text not null,
    contractor text not null,
    description text not null,
    status text not null,
    priority text not null,
    quoted_cost double precision,
    actual_cost double precision,
    currency text not null,
    start_date corvanta.instant,
    completion_date corvanta.instant,
    photo_paths_json text not null,
    document_paths_json text,
    notes text not null,
    updated_at corvanta.instant not null
);

create table public.punch_list_items (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    yard_period_id uuid not null,
    title text not null,
    description text not null,
    assigned_to text not null,
    trade text not null,
    priority text not null,
    is_resolved boolean not null,
    resolved_date corvanta.instant,
    resolved_notes text not null,
    photo_paths_json text,
    document_paths_json text,
    updated_at corvanta.instant not null
);

create table public.yard_log_entries (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    vessel_id uuid not null,
    yard_period_id uuid not null,
    timestamp corvanta.instant not null,
    author text not null,
    category text not null,
    title text not null,
    notes text not null,
    updated_at corvanta.instant not null
);

create table public.crew_board_posts (
    id uuid primary key,
    user_id uuid not null,
    account_id uuid not null,
    author_name text not null,
    type text not null,
    department text not null,
    priority text not null,
    title text not null,
    body text not null,
    is_pinned boolean not null,
    expires_at corvanta.instant,
    requires_acknowledgment boolean not null,
    photo_paths_json text,
    document_paths_json text,
    created_at corvanta.instant not null,
    updated_at corvanta.instant not null
);

-- One acknowledgement per post and user: the board re-sends it after every reload.
create table public.crew_board_acknowledgments (
    post_id uuid not null,
    user_id uuid not null,
    account_id uuid not null,
    created_at corvanta.instant not null default date_trunc('second', now()),
    primary key (post_id, user_id)
);

create table public.user_profiles (
    user_id uuid primary key,
    full_name text,
    primary_vessel text,
    role text not null,
    vessel_size_ft double precision,
    phone text
);

-- Every pull selects by account_id, the yard pulls by vessel_id, and scoping reads both.
do $$
declare
    indexed record;
begin
    for indexed in
        select c.table_name, c.column_name
        from information_schema.columns c
        where c.table_schema = 'public'
            and c.column_name in ('account_id', 'vessel_id', 'user_id')
            and c.table_name in ('vessels', 'vessel_profiles', 'maintenance_tasks', 'service_logs', 'ships_log',
                'bunkering_records', 'ship_documents', 'ship_contacts', 'equipment', 'voyage_plans',
                'saved_waypoints', 'crew_members', 'guest_profiles', 'calendar_events', 'ism_records',
                'marpol_records', 'gmdss_test_logs', 'ism_check_definitions', 'subscription_accounts',
                'yard_periods', 'work_orders', 'punch_list_items', 'yard_log_entries', 'crew_board_posts',
                'crew_board_acknowledgments')
    loop
        execute format('create index %I on public.%I (%I)',
            indexed.table_name || '_' || indexed.column_name || '_idx', indexed.table_name, indexed.column_name);
    end loop;
end
$$;
