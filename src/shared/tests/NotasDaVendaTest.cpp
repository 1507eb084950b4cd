#include "shared/vendas/NotasDaVenda.h"

#include "shared/data/Transacao.h"
#include "testsupport/AmbienteTeste.h"

#include <gtest/gtest.h>

// The one rule of a sale's live note, walked over every state a note's row can be in, and the notes of a sale found
// the ways a note is tied to it: made from its number, or named by its link (an NF-e of several orders).
namespace pellurix {
namespace {

struct CasoNota {
    const char* tipo;
    const char* cancelado;
    const char* identificacao;
    const char* status;
    const char* enviada;
    SituacaoNota situacao;
    bool viva;
};

// Written from the rule (cancelled, voided, denied, or rejected and abandoned are dead; an unknown outcome is live),
// apart from the routine.
const CasoNota kCasos[] = {
    { "NFC", "N", "NFC01-1-7", "100", "S", SituacaoNota::Autorizada, true },
    { "NF", "N", "NF01-1", "150", "S", SituacaoNota::Autorizada, true },
    { "NFC", "S", "NFC01-1-7", "100", "S", SituacaoNota::Cancelada, false },
    { "NFC", "N", "NFC01-1-7", "101", "S", SituacaoNota::Cancelada, false },
    { "NF", "N", "NF01-1", "135", "S", SituacaoNota::Cancelada, false },
    { "NF", "N", "NF01-1", "151", "S", SituacaoNota::Cancelada, false },
    { "NFC", "N", "NFC01-1-7", "155", "S", SituacaoNota::Cancelada, false },
    { "NFC", "N", "NFC01-1-7", "102", "", SituacaoNota::Inutilizada, false },
    { "NF", "N", "NF01-1", "206", "", SituacaoNota::Inutilizada, false },
    { "NF", "N", "NF01-1", "256", "", SituacaoNota::Inutilizada, false },
    { "NFC", "N", "NFC01-1-7", "563", "", SituacaoNota::Inutilizada, false },
    { "NF", "N", "INUTILIZAR-5", "", "S", SituacaoNota::Inutilizada, false },
    { "NF", "N", "NF01-1", "110", "S", SituacaoNota::Denegada, false },
    { "NFC", "N", "NFC01-1-7", "205", "", SituacaoNota::Denegada, false },
    { "NF", "N", "NF01-1", "301", "", SituacaoNota::Denegada, false },
    { "NF", "N", "NF01-1", "302", "", SituacaoNota::Denegada, false },
    { "NF", "N", "NF01-1", "303", "", SituacaoNota::Denegada, false },
    { "NFC", "N", "NFC01-1-7", "-50", "S", SituacaoNota::Contingencia, true },
    { "NFC", "N", "NFC01-1-7", "103", "N", SituacaoNota::Incerta, true },
    { "NF", "N", "NF01-1", "105", "N", SituacaoNota::Incerta, true },
    { "NF", "N", "NF01-1", "204", "", SituacaoNota::Incerta, true },
    { "NFC", "N", "NFC01-1-7", "539", "", SituacaoNota::Incerta, true },
    { "NF", "N", "NF01-1", "573", "", SituacaoNota::Incerta, true },
    { "NF", "N", "NF01-1", "sem resposta", "", SituacaoNota::Incerta, true },
    { "NF", "N", "NF01-1", "", "S", SituacaoNota::Incerta, true },
    { "NF", "N", "NF01-1", "", "N", SituacaoNota::NaoEnviada, true },
    { "NFC", "N", "NFC01-1-7", "", "", SituacaoNota::NaoEnviada, true },
    { "NF", "N", "NF01-1", "225", "", SituacaoNota::Rejeitada, true }, // corrected and sent again
    { "NFC", "N", "NFC01-1-7", "225", "", SituacaoNota::Rejeitada, false }, // its sale is issued anew
    { "NFC", "N", "NFC01-1-7", "103", "A", SituacaoNota::Abandonada, false },
    { "NFC", "N", "NFC01-1-7", "", "X", SituacaoNota::Abandonada, false },
    { "NFC", "N", "NFC01-1-7", "100", "A", SituacaoNota::Autorizada, true }, // abandoned, yet authorised
    { "NFC", "N", "NFC01-1-7", "135", "X", SituacaoNota::Cancelada, false },
    { "ECF", "N", "ECF01-12-9", "", "", SituacaoNota::Autorizada, true },
    { "ECF", "S", "ECF01-12-9", "", "", SituacaoNota::Cancelada, false },
    { "NFS", "N", "NFS02-3", "A", "", SituacaoNota::Autorizada, true },
    { "NFS", "N", "NFS02-3", "P", "", SituacaoNota::Incerta, true },
    { "NFS", "N", "NFS02-3", "", "", SituacaoNota::NaoEnviada, true },
    { "NFS", "N", "NFS02-3", "C", "", SituacaoNota::Cancelada, false },
    { "NFS", "S", "NFS02-3", "A", "", SituacaoNota::Cancelada, false },
};

TEST(NotasDaVenda, CadaSituacaoDeUmaNota)
{
    QList<SituacaoNota> vistas;
    for (const CasoNota& c : kCasos) {
        const QString tipo = QString::fromLatin1(c.tipo);
        const SituacaoNota s = Situacao_Nota(tipo, QString::fromLatin1(c.cancelado),
            QString::fromLatin1(c.identificacao), QString::fromUtf8(c.status), QString::fromLatin1(c.enviada));
        EXPECT_EQ(s, c.situacao) << c.tipo << " " << c.status << " " << c.enviada;
        EXPECT_EQ(Nota_Viva(tipo, s), c.viva) << c.tipo << " " << c.status << " " << c.enviada;
        vistas << s;
    }
    for (const SituacaoNota s : kSituacoesNota)
        EXPECT_TRUE(vistas.contains(s)) << "situação sem caso: " << int(s);
}

// Every situation for every kind of note: only a rejection tells an NF-e from an NFC-e.
TEST(NotasDaVenda, CadaParDeTipoESituacao)
{
    for (const char* tipo : { "NF", "NFC", "ECF", "NFS" }) {
        for (const SituacaoNota s : kSituacoesNota) {
            const bool viva = s == SituacaoNota::NaoEnviada || s == SituacaoNota::Autorizada
                || s == SituacaoNota::Contingencia || s == SituacaoNota::Incerta
                || (s == SituacaoNota::Rejeitada && QLatin1String(tipo) == QLatin1String("NF"));
            EXPECT_EQ(Nota_Viva(QString::fromLatin1(tipo), s), viva) << tipo << " " << int(s);
        }
    }
}

class NotasDaVendaBanco : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, CANCELADO) VALUES (700, "
            "'PED', 'PED01-700', 1, 'F', 'N')",
            // its NFC-e, authorised
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_NF, ORIGEM_DOC, CANCELADO) "
            "VALUES "
            "(701, 'NFC', 'NFC01-12-701', 1, 12, 'PED01-700', 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) VALUES (701, '100', 'S')",
            // an NF-e of it, cancelled; a coupon, cancelled; an NF-e covering a coupon (5.929)
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_NF, ORIGEM_DOC, CANCELADO) "
            "VALUES "
            "(702, 'NF', 'NF01-3', 1, 3, 'PED01-700', 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) VALUES (702, '135', 'S')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_CUPOM_FISCAL, ORIGEM_DOC, "
            "CANCELADO) VALUES (703, 'ECF', 'ECF01-40-703', 1, '40', 'PED01-700', 'S')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_NF, ORIGEM_DOC, CANCELADO) "
            "VALUES "
            "(704, 'NF', 'NF01-4', 1, 4, 'PED01-700', 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA, NATUREZA_OP) VALUES (704, '100', 'S', 5.929)",
            // a second order of an NF-e made from two: named only by its link
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, CANCELADO, "
            "VINCULO_TIPO_DOC, VINCULO_DOC) VALUES (710, 'PED', 'PED01-710', 1, 'F', 'N', 'NF', 'NF01-9')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, NR_NF, ORIGEM_DOC, CANCELADO) "
            "VALUES "
            "(705, 'NF', 'NF01-9', 1, 9, 'PED01-999', 'N')",
            "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF, NFE_ENVIADA) VALUES (705, '', 'N')",
            // a cancelled sale
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, STATUS, CANCELADO) VALUES (720, "
            "'PED', 'PED01-720', 1, 'F', 'S')",
        });
    }
};

TEST_F(NotasDaVendaBanco, NotasFeitasDaVendaOuNomeadasPeloSeuVinculo)
{
    QStringList achadas;
    for (const NotaDaVenda& n : Notas_Da_Venda(700))
        achadas << QStringLiteral("%1 %2 %3")
                       .arg(n.chave)
                       .arg(n.vinculo())
                       .arg(n.viva ? QStringLiteral("viva") : QStringLiteral("morta"));
    // The NF-e covering the coupon (5.929) is a note of the sale too.
    EXPECT_EQ(achadas.join(QLatin1Char('|')),
        QStringLiteral("701 NFC01-12 viva|702 NF01-3 morta|703 40 morta|704 NF01-4 viva"));
    const QList<NotaDaVenda> doVinculo = Notas_Da_Venda(710);
    ASSERT_EQ(doVinculo.size(), 1);
    EXPECT_EQ(doVinculo.first().chave, 705);
    EXPECT_EQ(doVinculo.first().situacao, SituacaoNota::NaoEnviada);
    EXPECT_TRUE(doVinculo.first().viva);
}

// The roads' door: a second note of any kind is refused naming the first; the kind a note replaces passes; a
// cancelled sale makes no note.
TEST_F(NotasDaVendaBanco, PortaDasNotasDaVenda)
{
    const auto tentar = [](qint64 venda, const NotaAFazer& nota) {
        UnidadeDeTrabalho unidade;
        try {
            Trava_Venda_Para_Nota(unidade, venda, nota);
            return QString();
        } catch (const VendaRecusada& recusa) {
            return recusa.mensagem();
        }
    };
    EXPECT_EQ(tentar(700, {}),
        QStringLiteral(
            "Esta venda já tem a NFC-e número 12 (status 100): não será emitida outra nota fiscal para ela."));
    // An NF-e covering the coupon replaces the NFC-e, but the sale already has one (704): a second is refused.
    NotaAFazer cupom;
    cupom.substitui = QStringList { QStringLiteral("NFC") };
    EXPECT_TRUE(tentar(700, cupom).contains(QStringLiteral("NF01-4"))) << tentar(700, cupom).toStdString();
    NotaAFazer propria;
    propria.propria = 705;
    EXPECT_EQ(tentar(710, propria), QString());
    EXPECT_TRUE(tentar(710, {}).startsWith(QStringLiteral("Já foi emitido NF Nº NF01-9 através da recuperação deste "
                                                          "pedido (ainda não enviada)")));
    EXPECT_EQ(tentar(720, {}),
        QStringLiteral("O pedido PED01-720 está cancelado: não é possível emitir nota fiscal. "
                       "Nada foi gravado."));
}

} // namespace
} // namespace pellurix
