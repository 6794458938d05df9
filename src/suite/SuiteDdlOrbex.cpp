// Schema ORBEX: the suite's configuration, the session hand-off between the
// host and its modules, and the per-user rights the session functions read.
#include "suite/SuiteDdlParts.h"

namespace suite::ddl {

// Returns a string literal with static storage, so the caller never frees it. The statements
// depend on their order: each table comes before the rows, index or trigger that use it. The
// CREATE statements have no IF NOT EXISTS, so a second run on the same schema fails at the first
// table. The configuration insert names just the key, so the switches start from their defaults:
// UTILIZA_REQUISICAO_FUNCIONARIO at 1, the others at 0. A second row fails either way: key 1
// breaks the primary key, key 2 the CHECK. The rights flags may be null, because SQLite rejects a
// row only when its CHECK is false.
const char* orbexScript() {
    return R"SQL(
-- The suite's configuration: exactly one row (key 1), created here and never
-- deleted, so every switch reads the same row whoever asks.
CREATE TABLE ORBEX.CONFIG_ORBEX (
    ID_CONFIG                       NUMBER DEFAULT 1 NOT NULL,
    UTILIZA_REQUISICAO              NUMBER(1) DEFAULT 0 NOT NULL,
    UTILIZA_REQUISICAO_FUNCIONARIO  NUMBER(1) DEFAULT 1 NOT NULL,
    PLANO_CONTAS_UNIFICADO          NUMBER(1) DEFAULT 0 NOT NULL,
    UTILIZA_BAIXA_SOLICIT_COMPRA    NUMBER(1) DEFAULT 0 NOT NULL,
    UTILIZA_REPLICACAO_DADOS        NUMBER(1) DEFAULT 0 NOT NULL,
    DATA_SOLICITACAO_COMPRA         NUMBER(1) DEFAULT 0 NOT NULL,
    UTILIZA_LEAD_TIME               NUMBER(1) DEFAULT 0 NOT NULL,
    UTILIZA_GRUPO_CONTAS            NUMBER(1) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_CONFIG_ORBEX PRIMARY KEY (ID_CONFIG),
    CONSTRAINT CK_CONFIG_ORBEX_UMA_LINHA CHECK (ID_CONFIG = 1),
    CONSTRAINT CK_CONFIG_ORBEX_CHAVES CHECK (
        UTILIZA_REQUISICAO IN (0, 1) AND UTILIZA_REQUISICAO_FUNCIONARIO IN (0, 1)
        AND PLANO_CONTAS_UNIFICADO IN (0, 1) AND UTILIZA_BAIXA_SOLICIT_COMPRA IN (0, 1)
        AND UTILIZA_REPLICACAO_DADOS IN (0, 1) AND DATA_SOLICITACAO_COMPRA IN (0, 1)
        AND UTILIZA_LEAD_TIME IN (0, 1) AND UTILIZA_GRUPO_CONTAS IN (0, 1))
);
INSERT INTO ORBEX.CONFIG_ORBEX (ID_CONFIG) VALUES (1);
CREATE TRIGGER ORBEX.TG_CONFIG_ORBEX_UMA_LINHA BEFORE DELETE ON CONFIG_ORBEX
BEGIN
    SELECT RAISE(ABORT, 'CONFIG_ORBEX holds exactly one row');
END;

-- Connection parameters a host leaves for a module ("*BDE*" + name); the
-- module reads them in N_VALUE order and deletes them.
CREATE TABLE ORBEX.ORBEX_SESSION (
    NAME     VARCHAR2(100) NOT NULL,
    C_VALUE  VARCHAR2(4000),
    N_VALUE  NUMBER
);
CREATE INDEX ORBEX.IX_ORBEX_SESSION_NAME ON ORBEX_SESSION (NAME);

-- Preferences of a person (an entity of the suite, linked to an employee by
-- ORBEX_RH.FUNCIONARIO.ID_ENTIDADE).
CREATE TABLE ORBEX.USUARIO_PREFERENCIAS (
    ID_ENTIDADE                  NUMBER NOT NULL,
    TIPO_MOV_REQUISICAO_DEFAULT  NUMBER,
    CONSTRAINT PK_USUARIO_PREFERENCIAS PRIMARY KEY (ID_ENTIDADE)
);

-- Rights of a database user in a screen (program number as text, "2054").
-- ORBEX.PKG_ORBEX.GET_NO_INSERT/UPDATE/DELETE read the row of the session's
-- user and program; no row means every right.
CREATE TABLE ORBEX.DIREITO_PROGRAMA (
    USUARIO    VARCHAR2(30) NOT NULL,
    PROGRAMA   VARCHAR2(60) NOT NULL,
    NO_INSERT  NUMBER(1) DEFAULT 0,
    NO_UPDATE  NUMBER(1) DEFAULT 0,
    NO_DELETE  NUMBER(1) DEFAULT 0,
    CONSTRAINT PK_DIREITO_PROGRAMA PRIMARY KEY (USUARIO, PROGRAMA),
    CONSTRAINT CK_DIREITO_PROGRAMA_FLAGS CHECK (
        NO_INSERT IN (0, 1) AND NO_UPDATE IN (0, 1) AND NO_DELETE IN (0, 1))
);

-- Companies (ORBEX_FIS.EMPRESA) a database user may work in; behind
-- ORBEX.PERMISSAO_EMPRESA.
CREATE TABLE ORBEX.USUARIO_EMPRESA (
    USUARIO         VARCHAR2(30) NOT NULL,
    CODIGO_EMPRESA  NUMBER NOT NULL,
    CONSTRAINT PK_USUARIO_EMPRESA PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

-- User-facing texts of technical error messages, behind
-- ORBEX.PKG_ERRO.MENSAGEM_ERRO: the message of the first row (lowest id)
-- whose TRECHO occurs in the technical text.
CREATE TABLE ORBEX.MENSAGEM_ERRO (
    ID_MENSAGEM_ERRO  NUMBER NOT NULL,
    TRECHO            VARCHAR2(200) NOT NULL,
    MENSAGEM          VARCHAR2(2000) NOT NULL,
    CONSTRAINT PK_MENSAGEM_ERRO PRIMARY KEY (ID_MENSAGEM_ERRO),
    CONSTRAINT UK_MENSAGEM_ERRO_TRECHO UNIQUE (TRECHO)
);
INSERT INTO ORBEX.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, TRECHO, MENSAGEM) VALUES
    (1, 'FOREIGN KEY constraint failed',
        'Operação não permitida: o registro está vinculado a outros registros.'),
    (2, 'UNIQUE constraint failed', 'Registro já cadastrado.'),
    (3, 'NOT NULL constraint failed', 'Campo obrigatório não informado.'),
    (4, 'CHECK constraint failed', 'Valor inválido para o campo informado.');
)SQL";
}

}  // namespace suite::ddl
