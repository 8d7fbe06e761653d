-- A large data set for benchmarks: :CLIENTS clients (every third a private
-- person), :GROUPS groups of about :CLIENTS / :GROUPS members each, and
-- :COUPONS_PER_CLIENT coupons per client over the last year.

INSERT INTO CLIENTS (ID, WHO, NAME, CLIENTTYPE, INN, KPP, ADRESS, DOGOVOR, IN_WORK, NAME_FOR_REPORT,
                     E_MAIL, REAL_ADDRESS)
WITH RECURSIVE
  seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < :CLIENTS),
  words(k, word) AS (VALUES (0, 'Север'), (1, 'Ладога'), (2, 'Волга'), (3, 'Урал'), (4, 'Онега'),
                            (5, 'Двина'), (6, 'Кама'), (7, 'Нева'), (8, 'Сухона'), (9, 'Шексна')),
  kinds(k, kind) AS (VALUES (0, 'Транс'), (1, 'Строй'), (2, 'Агро'), (3, 'Логистик'), (4, 'Сервис'),
                            (5, 'Торг'), (6, 'Авто'), (7, 'Пром')),
  surnames(k, surname) AS (VALUES (0, 'Иванов'), (1, 'Смирнов'), (2, 'Кузнецов'), (3, 'Попов'),
                                  (4, 'Васильев'), (5, 'Петров'), (6, 'Соколов'), (7, 'Михайлов')),
  given(k, name) AS (VALUES (0, 'Сергей'), (1, 'Андрей'), (2, 'Дмитрий'), (3, 'Алексей'), (4, 'Павел')),
  streets(k, street) AS (VALUES (0, 'ул. Мира'), (1, 'ул. Ленина'), (2, 'пр. Победы'), (3, 'ул. Северная'),
                                (4, 'наб. Реки Вологды'), (5, 'ул. Гагарина'))
SELECT 100000 + n,
       CASE WHEN n % 3 = 0 THEN 0 ELSE 1 END,
       CASE WHEN n % 3 = 0
            THEN (SELECT surname FROM surnames WHERE k = n % 8) || ' ' || (SELECT name FROM given WHERE k = n % 5)
                 || ' № ' || n
            ELSE 'ООО «' || (SELECT word FROM words WHERE k = n % 10) || (SELECT kind FROM kinds WHERE k = n % 8)
                 || '-' || n || '»' END,
       CASE WHEN n % 3 = 0 THEN 'Физическое лицо' ELSE 'Юридическое лицо' END,
       printf('%010d', 3500000000 + n), CASE WHEN n % 3 = 0 THEN NULL ELSE '352501001' END,
       printf('160%03d, г. Вологда, %s, д. %d', n % 1000, (SELECT street FROM streets WHERE k = n % 6), 1 + n % 120),
       printf('Договор № ЭТ-%d от 01.%02d.2023', n, 1 + n % 12),
       CASE WHEN n % 10 = 0 THEN 0 ELSE 1 END,
       'Клиент № ' || n,
       printf('client%d@example.ru', n),
       printf('160%03d, г. Вологда, %s, д. %d', n % 1000, (SELECT street FROM streets WHERE k = n % 6), 1 + n % 120)
FROM seq;

INSERT INTO CLIENT_GROUPS (ID, WHO, NAME)
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < :GROUPS)
SELECT n, CASE WHEN n % 3 = 0 THEN 0 ELSE 1 END, 'Группа № ' || n FROM seq;

-- Each client joins one group of its own kind, in turn.
INSERT INTO CLIENT_GROUP_MEMBERS (ID_GROUP, ID_CLIENT)
WITH numbered AS (
  SELECT ID, WHO, ROW_NUMBER() OVER (PARTITION BY WHO ORDER BY ID) - 1 AS K,
         COUNT(*) OVER (PARTITION BY WHO) AS N
  FROM CLIENT_GROUPS
)
SELECT g.ID, c.ID
FROM CLIENTS c
JOIN numbered g ON g.WHO = c.WHO AND g.K = c.ID % g.N;

-- Coupons are issued on one of the 365 days before today; one to be
-- redeemed stays issued while its redemption day is still to come. A
-- coupon's number is its client's id and three digits of its own, six when
-- a client has a thousand coupons or more.
INSERT INTO COUPONS (KW_ID, KW_GROUP_ID, ID_CLIENT, SERVICE_ID, AMOUNT, KW_STATE_ID, DATE_CREATE,
                     DATE_EXPIRATION, DATE_SERVICE)
WITH RECURSIVE
  seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < :COUPONS_PER_CLIENT),
  dated AS (
    SELECT c.ID AS ID_CLIENT,
           c.ID * CASE WHEN :COUPONS_PER_CLIENT < 1000 THEN 1000 ELSE 1000000 END + s.n AS KW_ID,
           datetime('now', 'localtime', 'start of day', '-' || (1 + (c.ID * 31 + s.n * 17) % 365) || ' days',
                    '+' || (8 + s.n % 11) || ' hours') AS CREATED,
           (c.ID * 13 + s.n * 7) % 20 AS DICE
    FROM CLIENTS c JOIN seq s
  ),
  served AS (
    SELECT d.*, datetime(CREATED, '+' || (1 + KW_ID % 20) || ' days') AS SERVED FROM dated d
  ),
  redeemed AS (
    SELECT s.*, DICE < 12 AND SERVED <= datetime('now', 'localtime') AS DONE FROM served s
  )
SELECT KW_ID, CAST(substr(strftime('%Y%m', CREATED), 3) AS INTEGER), ID_CLIENT, 1 + KW_ID % 8, 10 * (1 + KW_ID % 6),
       CASE WHEN DONE THEN 4 WHEN DICE < 12 THEN 2 WHEN DICE < 14 THEN 3 WHEN DICE < 16 THEN 6 ELSE 2 END,
       CREATED,
       datetime(CREATED, 'start of day', '+90 days', '+23 hours', '+59 minutes', '+59 seconds'),
       CASE WHEN DONE THEN SERVED END
FROM redeemed;
