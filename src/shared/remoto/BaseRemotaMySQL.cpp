/*
 * Runs the remote mode's SQL on a named Qt connection and keeps the one base the program shares.
 * The object stores just the connection's name and looks the handle up at each use, so the open or
 * closed state lives in Qt's own registry. Callers connect first, then begin, run their statements
 * and commit or roll back; a failed step answers false with the driver's text.
 */
#include "shared/data/DadosCad.h"
#include "shared/remoto/BaseRemota.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::remoto {

// The first column that matches in any letter case wins; an absent one gives an invalid QVariant,
// which texto turns into an empty string.
QVariant LinhaRemota::valor(const QString& coluna) const
{
    for (const auto& [nome, v] : colunas)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

namespace {

class BaseRemotaMySQL final : public BaseRemota {
public:
    explicit BaseRemotaMySQL(QString nome)
        : m_nome(std::move(nome))
    {
    }
    ~BaseRemotaMySQL() override
    {
        if (QSqlDatabase::contains(m_nome)) {
            QSqlDatabase::database(m_nome, false).close();
        }
    }

    bool conectar(QString& erro) override
    {
        if (conectado())
            return true;
        return Abre_Conexao_MySQL(m_nome, Le_ConfigMySQL(), erro).isOpen();
    }
    bool conectado() const override
    {
        // Qt warns when asked for an unregistered name, hence contains first; the false keeps a
        // mere question from opening the connection.
        return QSqlDatabase::contains(m_nome) && QSqlDatabase::database(m_nome, false).isOpen();
    }
    bool desconectar(QString& erro) override
    {
        if (!QSqlDatabase::contains(m_nome))
            return true;
        QSqlDatabase db = QSqlDatabase::database(m_nome, false);
        db.close();
        // An error counts only while the connection is still open; one left over on a closed
        // connection does not fail the call.
        if (db.lastError().isValid() && db.isOpen()) {
            erro = db.lastError().text();
            return false;
        }
        return true;
    }
    bool iniciarTransacao(QString& erro) override
    {
        QSqlDatabase db = banco();
        if (db.transaction())
            return true;
        erro = db.lastError().text();
        return false;
    }
    bool confirmarTransacao(QString& erro) override
    {
        QSqlDatabase db = banco();
        if (db.commit())
            return true;
        erro = db.lastError().text();
        return false;
    }
    void desfazerTransacao() override
    {
        if (conectado())
            banco().rollback();
    }
    bool executar(const QString& sql, const QVariantList& valores, QString& erro) override
    {
        QSqlQuery q(banco());
        return preparar(q, sql, valores, erro);
    }
    bool consultar(const QString& sql, const QVariantList& valores, LinhasRemotas& linhas, QString& erro) override
    {
        // Cleared first, so a failed query leaves no rows of an earlier one.
        linhas.clear();
        QSqlQuery q(banco());
        q.setForwardOnly(true);
        // DECIMAL columns as their text, so amounts stay exact.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!preparar(q, sql, valores, erro))
            return false;
        while (q.next()) {
            LinhaRemota linha;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i)
                linha.colunas.emplace_back(r.fieldName(i).toUpper(), q.value(i));
            linhas.push_back(std::move(linha));
        }
        return true;
    }

private:
    QSqlDatabase banco() const { return QSqlDatabase::database(m_nome, false); }

    static bool preparar(QSqlQuery& q, const QString& sql, const QVariantList& valores, QString& erro)
    {
        if (!q.prepare(sql)) {
            erro = q.lastError().text();
            return false;
        }
        // Bound by position: the list must follow the order of the ? marks.
        for (const QVariant& v : valores)
            q.addBindValue(v);
        if (q.exec())
            return true;
        erro = q.lastError().text();
        return false;
    }

    QString m_nome;
};

std::unique_ptr<BaseRemota>& instalada()
{
    static std::unique_ptr<BaseRemota> base;
    return base;
}

} // namespace

std::unique_ptr<BaseRemota> Base_Remota_MySQL(const QString& nomeConexao)
{
    return std::make_unique<BaseRemotaMySQL>(nomeConexao);
}

BaseRemota& baseRemota()
{
    // Built at first use, so installing another base beforehand means the MySQL one is never
    // created.
    if (!instalada())
        instalada() = Base_Remota_MySQL(QStringLiteral("ZConnectionMySQL"));
    return *instalada();
}

void definirBaseRemota(std::unique_ptr<BaseRemota> base)
{
    // Destroys the previous base: references taken earlier from baseRemota() dangle after this.
    instalada() = std::move(base);
}

} // namespace pellurix::remoto
