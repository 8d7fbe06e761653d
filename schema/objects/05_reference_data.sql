-- Reference data every database of the service holds.

INSERT INTO SERVICES (ID, NAME, UNIT, IN_USE) VALUES
(1, 'АИ-92', 'л', 1),
(2, 'АИ-95', 'л', 1),
(3, 'АИ-95 Премиум', 'л', 1),
(4, 'АИ-98', 'л', 1),
(5, 'ДТ', 'л', 1),
(6, 'ДТ зимнее', 'л', 1),
(7, 'Газ (пропан-бутан)', 'л', 1),
(8, 'Мойка автомобиля', 'шт', 1),
(9, 'АИ-80', 'л', 0);

-- State 6: a coupon valid without a time limit.
INSERT INTO COUPON_STATES (ID, DESCRIPTION) VALUES
(1, 'Создан'),
(2, 'Выдан клиенту'),
(3, 'Заблокирован'),
(4, 'Погашен'),
(5, 'Срок действия истек'),
(6, 'Бессрочный');

INSERT INTO ISSUER (EMITENT, FIRM_NAME, MARK) VALUES
(27, 'ООО «Северная топливная компания»', 1);

INSERT INTO APP_USERS (LOGIN, FULL_NAME) VALUES
('KMR', 'Смирнова Ольга Викторовна'),
('OPERATOR', 'Белов Андрей Николаевич');

-- The three coupon reports: "Талоны клиентов", "Реализация талонов по дате
-- погашения", "Неотоваренные талоны".
INSERT INTO REPORT_RIGHTS (LOGIN, ID_REPORT, ACTIVE) VALUES
('KMR', '2164AC79-8D78-4980-BC3C-FA083016D02B', 1),
('KMR', '6321E554-FF98-4F86-9A25-A9506725C88A', 1),
('KMR', 'F93AA823-54B4-4F2E-BCDD-EABE9158E2EB', 1),
('OPERATOR', '2164AC79-8D78-4980-BC3C-FA083016D02B', 1),
('OPERATOR', '6321E554-FF98-4F86-9A25-A9506725C88A', 0),
('OPERATOR', 'F93AA823-54B4-4F2E-BCDD-EABE9158E2EB', 1);

INSERT INTO SERVICE_PARAMS (NAME, PARAM_TYPE, VALUE, DESCRIPTION) VALUES
('E-MAIL&Srv', 'STRING', '127.0.0.1', 'Сервер исходящей почты (SMTP)'),
('E-MAIL&Port', 'INTEGER', '2525', 'Порт сервера исходящей почты'),
('E-MAIL&ISPswrd', 'BOOLEAN', '0', 'Сервер требует авторизации'),
('E-MAIL&Usr', 'STRING', 'reports', 'Пользователь почтового сервера'),
('E-MAIL&Wrd', 'STRING', NULL, 'Пароль пользователя почтового сервера'),
('E-MAIL&From', 'STRING', 'reports@sevtk.ru', 'Адрес отправителя'),
('USER_OF_EML', 'BOOLEAN', '0', 'Имя отправителя из EML_USER_NAME'),
('EML_USER_NAME', 'STRING', 'Отдел отчетности', 'Имя отправителя для почты'),
('USER_NAME', 'STRING', 'Смирнова Ольга Викторовна', 'Имя пользователя'),
('FIRM_OF_EML', 'BOOLEAN', '1', 'Организация из EML_FIRM_NAME'),
('EML_FIRM_NAME', 'STRING', 'СТК, отдел отчетности', 'Организация для почты'),
('FIRM_NAME', 'STRING', 'ООО «Северная топливная компания»', 'Организация'),
('E-MAIL&Copy', 'STRING', NULL, 'Копия письма'),
('E-MAIL&Sbct', 'STRING', 'Отчеты по электронным талонам', 'Тема письма'),
('E-MAIL&Txt', 'STRING', 'Здравствуйте! Во вложении отчеты по электронным талонам.', 'Текст письма'),
('COM_SETTINGS&RepTmpltFldr', 'STRING', NULL, 'Папка шаблонов отчетов (пусто: ReportTemplates у консоли)'),
('MAIN_CURRENCY', 'STRING', 'руб.', 'Основная валюта');
