/*
 * Provides in-memory notes, a note list and a component for the NFS-e tests, so that a provider
 * can run without a real application around it. ProvedorTeste builds the component first, hands
 * its address to the provider base and exposes the provider's configuration for tests to edit.
 * Text loaded into the list goes to a new note, which keeps it and passes it to the reader, if one
 * was set, to fill its TNFSe. The component's folders, and files saved under a relative name, sit
 * in a temporary folder that is deleted along with the component. The provider's three factories
 * return null, so a test that needs a writer or a reader creates it itself.
 */
#pragma once

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/nfse/configuracao/ConfigProvedor.h"
#include "dfe/nfse/escrita/NFSeWClass.h"
#include "dfe/nfse/leitura/NFSeRClass.h"
#include "dfe/nfse/modelo/NFSe.h"
#include "dfe/nfse/provedor/ProvedorBase.h"
#include "dfe/nfse/webservice/WebServicesNFSe.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Test doubles of the NFS-e component and a provider reduced to its configuration.
namespace pellurix::dfe::nfse::teste {

// Reads an NFS-e text into a note's document (the provider's reader, in the tests that need one).
using LeitorNotaTeste = std::function<void(TNFSe&, const QString&)>;

class NotaTeste : public TNotaFiscal {
public:
    explicit NotaTeste(QString pastaRps, LeitorNotaTeste leitor = {})
        : m_pastaRps(std::move(pastaRps))
        , m_leitor(std::move(leitor))
    {
    }
    TNFSe& NFSe() override { return m_nfse; }
    // The declaration is added on the way out and m_xml stays as it was set: a stored "<a/>" comes
    // back with the declaration in front, and text that already has one comes back unchanged.
    QString XmlNfse() const override
    {
        return m_xml.startsWith(QLatin1String("<?xml"))
            ? m_xml
            : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + m_xml;
    }
    void SetXmlNfse(const QString& xml) override
    {
        m_xml = xml;
        // Without a reader the text is kept but m_nfse stays as it was.
        if (m_leitor)
            m_leitor(m_nfse, xml);
    }
    QString NomeArqRpsPadrao() const override
    {
        // The number is read at the time of the call, so the name follows later changes to the
        // note: number 123 gives "123-rps.xml" in the given folder.
        return m_pastaRps + QLatin1Char('/') + m_nfse.IdentificacaoRps.Numero + QStringLiteral("-rps.xml");
    }

private:
    TNFSe m_nfse;
    QString m_xml;
    QString m_pastaRps;
    LeitorNotaTeste m_leitor;
};

class NotasTeste : public TNotasFiscais {
public:
    explicit NotasTeste(QString pasta)
        : m_pasta(std::move(pasta))
    {
    }
    int Count() const override { return int(m_notas.size()); }
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge size_t and
    // is caught the same way.
    TNotaFiscal& Item(int indice) override { return *m_notas.at(std::size_t(indice)); }
    bool CarregarDeTexto(const QString& xml, bool) override
    {
        Nova().SetXmlNfse(xml);
        return true;
    }
    void Clear() override { m_notas.clear(); }
    // The note is held by pointer, so the returned reference survives later additions and sorting,
    // and ends with Clear().
    NotaTeste& Nova()
    {
        Desordenar();
        m_notas.push_back(std::make_unique<NotaTeste>(m_pasta, Leitor));
        return *m_notas.back();
    }
    // Each note copies this when it is created, so set it before loading text; changing it later
    // does not affect existing notes.
    LeitorNotaTeste Leitor;

protected:
    void Ordenar(const ChaveOrdenacao& chave) override
    {
        // Notes with equal keys keep the order in which they were added.
        std::stable_sort(
            m_notas.begin(), m_notas.end(), [&](const auto& a, const auto& b) { return chave(*a) < chave(*b); });
    }

private:
    QString m_pasta;
    std::vector<std::unique_ptr<NotaTeste>> m_notas;
};

// Folders under a temporary one; the status codes in the order they were set.
class ComponenteTeste : public IComponenteNFSe {
    QTemporaryDir m_pasta; // first: the members below are placed in it

public:
    ComponenteTeste()
        : Notas(m_pasta.path())
    {
        Conf.Arquivos.PathSalvar = m_pasta.path() + QLatin1Char('/');
        Conf.Arquivos.PathSchemas = m_pasta.path() + QStringLiteral("/Schemas/");
    }

    TConfiguracoesNFSe Conf;
    TWebServices Respostas;
    NotasTeste Notas;
    std::unique_ptr<TDFeSSL> Ssl = std::make_unique<TDFeSSL>();
    std::vector<int> Status;

    QString Pasta() const { return m_pasta.path(); }
    void SetStatus(int status) override { Status.push_back(status); }
    TConfiguracoesNFSe& Configuracoes() override { return Conf; }
    TDFeSSL& SSL() override { return *Ssl; }
    TNotasFiscais& NotasFiscais() override { return Notas; }
    TWebServices& WebServices() override { return Respostas; }
    QString ChaveNota(const TNFSe& nfse) override { return nfse.Numero; }
    QString GetPathNFSe(const QString&, const QString&) override { return pasta(QStringLiteral("Notas")); }
    QString GetPathEvento(const QString&, const QString&) override { return pasta(QStringLiteral("Eventos")); }
    QString GetPathCan(const QString&, const QString&) override { return pasta(QStringLiteral("Can")); }
    // An absolute name ignores the folder argument, missing folders are created, and an existing
    // file is replaced. The declaration is written only when asked for and not already at the
    // start of the content.
    void Gravar(const QString& nome, const QString& conteudo, const QString& pasta, bool declaracao) override
    {
        const QString caminho = QFileInfo(nome).isAbsolute() ? nome : QDir(pasta).filePath(nome);
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile arquivo(caminho);
        arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (declaracao && !conteudo.startsWith(QLatin1String("<?xml")))
            arquivo.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        arquivo.write(conteudo.toUtf8());
    }

private:
    QString pasta(const QString& nome) const
    {
        QDir(m_pasta.path()).mkpath(nome);
        return m_pasta.filePath(nome);
    }
};

// The component is made before the provider that holds it.
struct ComComponenteTeste {
    ComponenteTeste ComponenteDuplo;
};

// A provider whose factories are never reached by the tests that use it.
class ProvedorTeste : public ComComponenteTeste, public TDfxNFSeXProvider {
public:
    ProvedorTeste()
        : TDfxNFSeXProvider(&ComponenteDuplo)
    {
    }

    // These are references, so a test that writes to them changes the configuration the provider
    // itself works with.
    TConfigGeral& Geral = GetConfigGeral();
    TConfigWebServices& WebServices = GetConfigWebServices();
    TConfigMsgDados& MsgDados = GetConfigMsgDados();
    TConfigAssinar& Assinar = GetConfigAssinar();
    TConfigSchemas& Schemas = GetConfigSchemas();

protected:
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe&) override { return nullptr; }
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe&) override { return nullptr; }
    std::unique_ptr<TDfxNFSeXWebservice> CriarClienteWebService(TMetodo) override { return nullptr; }
};

} // namespace pellurix::dfe::nfse::teste
