#pragma once

#include "finance/cash/ChequePre.h"
#include "finance/cash/DemonstrativoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/OutraEstacao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <ostream>
#include <utility>
#include "testsupport/Literais.h"

// Readable failures of texts and lists of texts.
inline void PrintTo(const QStringList& textos, std::ostream* saida)
{
    *saida << '\n' << textos.join(QLatin1Char('\n')).toStdString();
}

namespace pellurix::teste {

// A post-dated cheque of client 10 (JOAO), of bank 001, agency 1234, account 55555.
inline ChequePre chequeDoJoao(const QString& numero, const Decimal& valor, const QDate& entrada, const QDate& deposito)
{
    ChequePre c;
    c.banco = QStringLiteral("001");
    c.agencia = QStringLiteral("1234");
    c.conta = QStringLiteral("55555");
    c.numero = numero;
    c.codigoCliente = QStringLiteral("10");
    c.emitente = QStringLiteral("JOAO");
    c.fone1 = QStringLiteral("1133334444");
    c.valor = valor;
    c.entrada = entrada;
    c.deposito = deposito;
    return c;
}

} // namespace pellurix::teste

// The register days of the cash tests: the clock on 07/03/2024, the register checked (Geral-Data_Caixa
// "S"), movements written straight into CAIXA with their own keys.
namespace pellurix::teste {

class CaixaBase : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 7), QTime(9, 0)));
        configurar("Geral-Data_Caixa", "S");
    }
    void configurar(const char* chave, const char* valor)
    {
        ASSERT_TRUE(ConfigGrava(QString::fromUtf8(chave), QString::fromUtf8(valor), QStringLiteral("N")));
    }
    static QDate dia(int d) { return QDate(2024, 3, d); }
    static DiaDeCaixa diaLoja(int d) { return { dia(d), QStringLiteral("01"), QStringLiteral("LOJA"), {} }; }
    // A movement of branch 1 as the cash screen's fields hold it: a supply (account -10) unless told.
    static LancamentoCaixa lancamento(const char* valor, int conta = contas_caixa::Suprimento)
    {
        LancamentoCaixa l;
        l.conta = QString::number(conta);
        l.filial = QStringLiteral("1");
        l.historico = conta == contas_caixa::Sangria ? QStringLiteral("SANGRIA") : QStringLiteral("SUPRIMENTO");
        l.valor = QString::fromUtf8(valor);
        return l;
    }
    // A cash movement of the LOJA day of shift 01, branch 1.
    void movimento(int chave, int d, int conta, const char* valor, const char* historico, const char* extra = "N")
    {
        movimentoEm(chave + 100000, dia(d), conta, valor, historico, extra);
    }
    void movimentoEm(
        qint64 chave, const QDate& data, int conta, const char* valor, const char* historico, const char* extra = "N")
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, NUMERO_CONTA, "
                                 "HISTORICO, VALOR, EXTRA_CAIXA) VALUES (?, ?, 1, '01', 'LOJA', ?, ?, ?, ?)"));
        q.addBindValue(chave);
        q.addBindValue(data);
        q.addBindValue(conta);
        q.addBindValue(QString::fromUtf8(historico));
        q.addBindValue(QString::fromUtf8(valor));
        q.addBindValue(QString::fromUtf8(extra));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QString valor(const QString& sql, const QVariantList& valores = {})
    {
        return Consulta_Valor_SQL(sql, valores).toString().trimmed();
    }
    QString ultimaMensagem()
    {
        return mensagens().registros().isEmpty() ? QString() : mensagens().registros().last().texto;
    }
};

} // namespace pellurix::teste
