/*
 * Chooses the NFS-e documents a step acts on, reads their stored fields back from VEN_NFS_T1 and
 * VEN_BASIC, and builds the window the NFS-e screen's routines run with. A step normally draws a
 * key with escolherPendente, which the other readers take, and hands janelaDoPasso's window to the
 * screen. When the step is to lose its answer, that window cuts the component's addresses between
 * requests. What such steps leave pending with an RPS is what acertarNFSeIncertas later consults,
 * moving the session to the workshop's branch and back to the shop's.
 */
#include "testsupport/passeio/estradas/NFSeDaOficina.h"

#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/provedor/ProvedorNFSe.h"
#include "nfse/tela/OperacoesTelaNFSe.h"
#include "nfse/tela/TelaNFSeModelo.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/mes/servicos/EstradaServicos.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"

#include <QSqlQuery>
#include <memory>

namespace pellurix::passeio {

namespace {

// Where nothing listens: a request sent there fails at once, as with the line down.
const QString kSemLinha = QStringLiteral("https://127.0.0.1:1/nfse");

// Both environments are overwritten, through a reference to the provider's own settings, so the
// line is down whichever one the component is set to use.
void semLinha(dfe::nfse::TDfxNFSeX& componente)
{
    dfe::nfse::TConfigWebServices& enderecos = componente.Provider()->GetConfigWebServices();
    for (dfe::nfse::TWebserviceInfo* ambiente : { &enderecos.Producao, &enderecos.Homologacao }) {
        for (QString* endereco : { &ambiente->Recepcionar, &ambiente->ConsultarLote, &ambiente->ConsultarNFSeRps,
                 &ambiente->ConsultarSituacao, &ambiente->ConsultarNFSe, &ambiente->CancelarNFSe, &ambiente->GerarNFSe,
                 &ambiente->RecepcionarSincrono })
            *endereco = kSemLinha;
    }
}

QVariant campoDoDocumento(int chave, const QString& coluna)
{
    // A column name cannot be a bound parameter, so it is pasted into the text: pass only
    // literals, as the callers here do. The key is bound.
    return Consulta_Valor_SQL(
        QStringLiteral("select %1 from VEN_NFS_T1 where CHAVE_TABELA_T1C1 = ?").arg(coluna), { chave });
}

} // namespace

QString situacaoNFSe(int chave)
{
    return campoDoDocumento(chave, QStringLiteral("STATUS_T1C44")).toString().trimmed();
}

QString rpsDoDocumento(int chave)
{
    // A null number converts to 0, so a document without an RPS gives the empty string.
    const qint64 rps = campoDoDocumento(chave, QStringLiteral("NR_RPS_T1C3")).toLongLong();
    return rps > 0 ? QString::number(rps) : QString();
}

int ordemDoDocumento(int chave)
{
    // The link is by order number, not key: the document's ORIGEM_DOC matches the order's
    // NR_PED_ORC_OS. With no match the conversion yields 0.
    return Consulta_Valor_SQL(QStringLiteral("select O.CHAVE_TABELA from VEN_BASIC N join VEN_BASIC O on "
                                             "O.NR_PED_ORC_OS = N.ORIGEM_DOC and O.TIPO_DOC = 'OS' where "
                                             "N.CHAVE_TABELA = ? and N.ORIGEM_TIPO_DOC = 'OS'"),
        { chave })
        .toInt();
}

int escolherPendente(ContextoPasso& c, bool enviadoPrimeiro, const QString& condicao)
{
    const QString daFilial = QStringLiteral("select N.CHAVE_TABELA_T1C1 from VEN_NFS_T1 N join VEN_BASIC VB on "
                                            "VB.CHAVE_TABELA = N.CHAVE_TABELA_T1C1 where VB.FILIAL = ?");
    const QString ordem = QStringLiteral(" order by N.CHAVE_TABELA_T1C1");
    // `condicao` is appended as it stands: an OR in it needs its own parentheses, and it can hold
    // no placeholder, since the branch is the one value bound.
    const QString pendentes = daFilial + QStringLiteral(" and N.STATUS_T1C44 = 'P'")
        + (condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao);
    const QVariantList filial { sessao().iCodigoFilial };
    const QString tipo = QStringLiteral("nfse_doc");
    // A meeting's guest looks where its host's document is.
    if (enviadoPrimeiro && c.alvoDoAnfitriao().tipo != tipo && c.moeda(70)) {
        // When this narrower draw finds nothing, control falls through to the draw among all
        // pending documents, sent or not.
        if (const int chave = c.escolherAlvo(
                tipo, pendentes + QStringLiteral(" and N.NR_RPS_T1C3 is not null") + ordem, daFilial + ordem, filial))
            return chave;
    }
    return c.escolherAlvo(tipo, pendentes + ordem, daFilial + ordem, filial);
}

nfe::LinhaGerenciadorNF linhaDoGerenciador(int chave)
{
    nfe::LinhaGerenciadorNF l;
    l.chaveTabela = chave;
    QSqlQuery q = Executa_Select(QStringLiteral("select FILIAL_T1C45, STATUS_T1C44, NR_RPS_T1C3, NR_NF_T1C5 from "
                                                "VEN_NFS_T1 where CHAVE_TABELA_T1C1 = ?"),
        { chave });
    // Without a row, only the key is filled in and the other fields keep their defaults.
    if (q.next()) {
        l.filial = q.value(0).toInt();
        l.statusNF = textoDoCampo(q, 1).trimmed();
        l.nrRps = q.value(2).toLongLong();
        l.nrNF = q.value(3).toLongLong();
    }
    return l;
}

nfse::JanelaEnvioNFSe janelaDoPasso(ContextoPasso& c)
{
    nfse::JanelaEnvioNFSe janela = mes::janelaNFSeSemTela();
    // The step is captured by reference, so the window must not outlive it.
    janela.espera = [&c](const QString&, bool, const QString&) { c.encontro(); };
    // The counter is shared so that copies of the callback count together: the first component
    // prepared sees 0 and keeps its addresses, the second sees 1 and is cut off. Each window
    // starts its own count.
    if (c.passo().perdeResposta) {
        auto preparados = std::make_shared<int>(0);
        janela.ajustarComponente = [preparados](dfe::nfse::TDfxNFSeX& componente) {
            if ((*preparados)++ > 0)
                semLinha(componente);
        };
    }
    return janela;
}

QStringList acertarNFSeIncertas()
{
    if (const QString falha = mes::entrarNaFilial(mes::kFilialOficina); !falha.isEmpty())
        return { falha };
    // The keys are gathered before any consultation, because consulting can change the very status
    // this query selects on.
    QList<int> incertos;
    QSqlQuery q = Executa_Select(QStringLiteral("select CHAVE_TABELA_T1C1 from VEN_NFS_T1 where STATUS_T1C44 = 'P' "
                                                "and NR_RPS_T1C3 is not null order by CHAVE_TABELA_T1C1"));
    while (q.next())
        incertos << q.value(0).toInt();
    QStringList falhas;
    for (const int chave : incertos) {
        nfse::TelaNFSeModelo tela;
        if (!mes::abrirNFSe(tela)) {
            falhas << QStringLiteral("tela da NFS-e não abriu para consultar o documento %1").arg(chave);
            // Leaves the loop rather than the function, so the session still returns to the shop's
            // branch below.
            break;
        }
        tela.Carrega_NFSe(chave);
        nfse::OperacoesTelaNFSe(tela, mes::janelaNFSeSemTela()).Consultar();
    }
    if (const QString falha = mes::entrarNaFilial(mes::kFilialLoja); !falha.isEmpty())
        falhas << falha;
    return falhas;
}

} // namespace pellurix::passeio
