-- File storage: the application's buckets, all private, and who may read, upload, replace and
-- delete which objects. An object's path is <owner segment>/<record>/<file>; the owner segment is
-- the account id (so every member finds what another member uploaded), or a user id in the paths
-- written before the account was known. Ids compare without regard to case.
--   read      objects under the caller's own id, the caller's account id, or the id of an active
--             member of the caller's account
--   upload    under the caller's own id or the caller's account id; not as a view-only member
--   replace   the same (an upload with x-upsert over an existing object)
--   delete    what the caller could upload, and, for admins, editors and the owner, the objects of
--             the account's other members (the guest editor replaces a photo another member took)
-- Paths are confined: no empty, "." or ".." segment, no backslash or control character, no segment
-- over 255 bytes, at least a folder and a file.

insert into storage.buckets (id, name, public, file_size_limit)
values
    ('task_photos', 'task_photos', false, 52428800),
    ('vessel_photos', 'vessel_photos', false, 52428800),
    ('cert_attachments', 'cert_attachments', false, 52428800),
    ('guest_documents', 'guest_documents', false, 52428800),
    ('vendor_compliance_documents', 'vendor_compliance_documents', false, 52428800),
    ('ship_documents', 'ship_documents', false, 52428800),
    ('yard_photos', 'yard_photos', false, 52428800),
    ('yard_docs', 'yard_docs', false, 52428800),
    ('guest-documents', 'guest-documents', false, 52428800),
    ('crew_board_photos', 'crew_board_photos', false, 52428800),
    ('crew_board_docs', 'crew_board_docs', false, 52428800)
on conflict (id) do update set public = false, file_size_limit = excluded.file_size_limit;

create function corvanta.is_application_bucket(bucket text) returns boolean
language sql immutable
set search_path = ''
as $$
    select bucket in ('task_photos', 'vessel_photos', 'cert_attachments', 'guest_documents',
        'vendor_compliance_documents', 'ship_documents', 'yard_photos', 'yard_docs', 'guest-documents',
        'crew_board_photos', 'crew_board_docs')
$$;

create function corvanta.object_path_valid(path text) returns boolean
language sql immutable
set search_path = ''
as $$
    select path is not null
        and path !~ '[\x01-\x1f\x7f\\]'
        and cardinality(string_to_array(path, '/')) >= 2
        and not exists (
            select 1 from unnest(string_to_array(path, '/')) as segment
            where segment in ('', '.', '..') or octet_length(segment) > 255)
$$;

-- The first segment, lower-cased: ids are issued in lower case and compared without regard to case.
create function corvanta.object_owner_segment(path text) returns text
language sql immutable
set search_path = ''
as $$
    select lower(split_part(path, '/', 1))
$$;

-- The first segment names the caller or the caller's account.
create function corvanta.object_under_caller(path text) returns boolean
language sql stable security definer
set search_path = ''
as $$
    select corvanta.object_owner_segment(path) in (auth.uid()::text, corvanta.caller_account()::text)
$$;

-- The first segment names an active member of the caller's account.
create function corvanta.object_of_account_member(path text) returns boolean
language sql stable security definer
set search_path = ''
as $$
    select exists (
        select 1 from public.account_members m
        where m.account_id = corvanta.caller_account() and m.is_active
            and m.user_id::text = corvanta.object_owner_segment(path))
$$;

create function corvanta.may_read_object(path text) returns boolean
language sql stable security definer
set search_path = ''
as $$
    select corvanta.object_under_caller(path) or corvanta.object_of_account_member(path)
$$;

-- A caller without an account yet may upload under their own id; a member needs write rights.
create function corvanta.may_upload_object(path text) returns boolean
language sql stable security definer
set search_path = ''
as $$
    select corvanta.object_path_valid(path)
        and corvanta.object_under_caller(path)
        and (corvanta.caller_account() is null or corvanta.can_write(null))
$$;

create function corvanta.may_delete_object(path text) returns boolean
language sql stable security definer
set search_path = ''
as $$
    select corvanta.may_upload_object(path)
        or (corvanta.can_write(null) and corvanta.object_of_account_member(path))
$$;

grant usage on schema corvanta to authenticated;
grant execute on function corvanta.is_application_bucket(text), corvanta.object_path_valid(text),
    corvanta.object_owner_segment(text), corvanta.object_under_caller(text),
    corvanta.object_of_account_member(text), corvanta.may_read_object(text), corvanta.may_upload_object(text),
    corvanta.may_delete_object(text)
    to authenticated, service_role;

create policy "corvanta read" on storage.objects for select to authenticated
    using (corvanta.is_application_bucket(bucket_id) and corvanta.may_read_object(name));
create policy "corvanta upload" on storage.objects for insert to authenticated
    with check (corvanta.is_application_bucket(bucket_id) and corvanta.may_upload_object(name));
create policy "corvanta replace" on storage.objects for update to authenticated
    using (corvanta.is_application_bucket(bucket_id) and corvanta.may_upload_object(name))
    with check (corvanta.is_application_bucket(bucket_id) and corvanta.may_upload_object(name));
create policy "corvanta delete" on storage.objects for delete to authenticated
    using (corvanta.is_application_bucket(bucket_id) and corvanta.may_delete_object(name));
