#pragma once

#include "shared/firebird/Referencia.h"

#include <QSqlRecord>
#include <QString>
#include <array>
#include <firebird/Interface.h>
#include <memory>
#include <optional>
#include <vector>

namespace pellurix::firebird {

enum class LeituraNumerica; // ValoresFirebird.h

// Where a field of a message lies and what it holds (types without the nullable bit).
struct CampoMensagem {
    unsigned tipo = 0;
    int escala = 0;
    int subtipo = 0;
    unsigned conjunto = 0; // character set of a text
    unsigned tamanho = 0;
    unsigned deslocamento = 0;
    unsigned deslocamentoNulo = 0;
    bool anulavel = true;
    QString nome; // alias of an output column
    QString tabela;
};

std::vector<CampoMensagem> camposDa(Firebird::IMessageMetadata* metadados);

// A text in a character set (not raw OCTETS), and a whole or scaled number the message stores as an integer.
bool campoDeTexto(const CampoMensagem& campo);
bool campoInteiro(const CampoMensagem& campo);

// A statement prepared once and run many times, with the description of its input and output messages.
// Input messages are described by the values bound (a text for a numeric column, a date...), so the
// formats in use are kept beside the statement.
class ComandoPreparado {
public:
    ComandoPreparado(QString sql, Firebird::IStatement* comando); // takes the statement's reference
    ~ComandoPreparado();
    ComandoPreparado(const ComandoPreparado&) = delete;
    ComandoPreparado& operator=(const ComandoPreparado&) = delete;

    const QString& sql() const { return m_sql; }
    Firebird::IStatement* comando() const { return m_comando.get(); }
    unsigned tipo() const { return m_tipo; } // isc_info_sql_stmt_*
    bool alteraConfig() const { return m_alteraConfig; } // see Comando_Altera_Config
    bool comCursor() const;
    const std::vector<CampoMensagem>& entrada() const { return m_entrada; }
    Firebird::IMessageMetadata* metadadosEntrada() const { return m_metadadosEntrada.get(); }
    const std::vector<CampoMensagem>& saida() const { return m_saida; }
    Firebird::IMessageMetadata* metadadosSaida() const { return m_metadadosSaida.get(); }
    unsigned tamanhoSaida() const { return m_tamanhoSaida; }

    // The input format for fields of these types (one CampoMensagem per parameter, offsets unset):
    // built once per layout and kept; the answer has the offsets filled in.
    struct Formato {
        std::vector<CampoMensagem> pedido; // as asked for
        std::vector<CampoMensagem> campos; // with their offsets
        Referencia<Firebird::IMessageMetadata> metadados;
        unsigned tamanho = 0;
    };
    const Formato& formatoEntrada(const std::vector<CampoMensagem>& campos);

    // The output as Qt's record, per way of reading numbers: built once per statement, then shared by
    // every query that runs it (a look-up of 70 columns spent more on its record than on the database).
    const QSqlRecord& registro(LeituraNumerica numerica);

private:
    QString m_sql;
    Referencia<Firebird::IStatement> m_comando;
    unsigned m_tipo = 0;
    bool m_alteraConfig = false;
    Referencia<Firebird::IMessageMetadata> m_metadadosEntrada;
    Referencia<Firebird::IMessageMetadata> m_metadadosSaida;
    std::vector<CampoMensagem> m_entrada;
    std::vector<CampoMensagem> m_saida;
    unsigned m_tamanhoSaida = 0;
    std::vector<std::unique_ptr<Formato>> m_formatos;
    std::array<std::optional<QSqlRecord>, 2> m_registros;
};

} // namespace pellurix::firebird
